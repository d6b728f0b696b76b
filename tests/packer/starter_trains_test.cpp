/*
 * Checks that what is packed is what the engine loads. One test encodes a small package per pose
 * and compares the loaded node's world matrix with the pose that went in. The other loads the
 * starter trains and follows their names from nodes to textures, pictures and sound clips. Nodes
 * are looked up by name alone, so a package must be loaded before findNode is called.
 */
#include "game/core/nodes.h"
#include "host/mesh.h"
#include "packer/model/glb.h"
#include "packer/source_files.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace ferrovane {
namespace {

TEST(Packages, TheEngineReadsBackEveryPose)
{
    // Half turns are where a careless quaternion divides by nothing.
    const Matrix4 poses[] = {makeRotationX(kPi), makeRotationY(kPi), makeRotationZ(kPi),
                             makeRotationX(0.3f) * makeRotationY(-2) * makeTranslation({1, 2, 3})};
    test::TestHost host;
    for (const Matrix4& pose : poses) {
        // Every pass reuses the name tr:posed on the same host, so findNode must yield this pass's
        // node and not the last one's.
        packer::Package package;
        package.add(packer::Package::kRoot, "tr:posed", pose);
        host.data.write("posed.pkg", encodeGlb(package));
        host.engine.beginLoading();
        ASSERT_TRUE(host.engine.loadPackage("posed.pkg"));

        // Three unequal coordinates expose a swapped or negated axis: the half turn about X takes
        // this point to (10, -20, -30).
        const Vec3 point{10, 20, 30};
        EXPECT_LT(
            length(transformPoint(findNode("tr:posed")->worldMatrix(), point) - transformPoint(pose, point)),
            1e-3);
    }
}

TEST(StarterTrains, LoadWithTheirModelsPicturesAndSounds)
{
    test::TestHost host;
    host.data.linkStarterData();
    ASSERT_TRUE(host.engine.loadPackage("trains_us.pkg"));

    for (const char* name : {"ms:li_volume_A", "ms:li_volume_B", "tr:$ap_steamR", "tr:$ap_flare_D"})
        EXPECT_NE(findNode(name), nullptr) << name;

    for (const std::string icon :
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "exit", "bioh", "target"}) {
        const SceneNode* node = findNode("ms:ico_" + icon);
        ASSERT_NE(node, nullptr) << icon;
        const Material* material = objectOfNode<Mesh>(node)->subset(0)->material();
        const int texture = material->constParam(MaterialSlot::Texture).textureRecord().id;
        // The engine knows the texture by a .dds name, while the file in the data folder is a
        // .png.
        EXPECT_EQ(host.engine.resourceNames().nameOf(texture), "icons/" + icon + ".dds");
        EXPECT_TRUE(host.data.has("textures/icons/" + icon + ".png")) << icon;
    }

    for (const std::string name : {"steam", "diesel", "electric", "biohazard"}) {
        ASSERT_NE(findNode("ms:" + name), nullptr) << name;
        // The anchors are siblings of the wagon's mesh node, hence the search through its parent.
        const SceneNode& group = *findNode("ms:" + name)->parent();
        for (const char* anchor : {"tr:$ap_ico", "tr:$ap_cam", "tr:$ap_lightA", "tr:$ap_lightC", "anim1"})
            EXPECT_GE(group.childIndex(anchor), 0) << name << " lacks " << anchor;
        EXPECT_TRUE(host.data.has("textures/ui/train icons/us/" + name + ".png")) << name;

        const std::string definition = host.data.read("wagons/us/" + name + ".cfg");
        int clips = 0;
        // The clip's name is all that follows the line's first space.
        for (const std::string_view line : packer::splitLines(definition))
            if (line.starts_with("snd_") && host.engine.sound().findClip(line.substr(line.find(' ') + 1)))
                ++clips;
        EXPECT_EQ(clips, 5) << name;
    }
}

} // namespace
} // namespace ferrovane
