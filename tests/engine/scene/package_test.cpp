/*
 * Builds a small scene package in memory, writes it to the test data folder and loads it through
 * the engine. The first test follows each kind of node from the JSON into the world and checks
 * what it became. The second spoils the same package one detail at a time and expects each load to
 * fail with a message that names the fault, leaving no object behind. Both depend on the exact
 * wording of the JSON text, whose nodes refer to each other by their index in the list.
 */
#include "engine/scene/mesh.h"
#include "engine/scene/objects.h"
#include "game/core/nodes.h"
#include "game/railway/track/rail_segment.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {
namespace {

// Written by hand from the glTF standard, so that the loader and the packer cannot share a mistake.
constexpr std::string_view kJson = R"({
    "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [
        {"scale": [0.01, 0.01, -0.01], "children": [1, 5, 7, 8]},
        {"name": "tr:turned", "translation": [100, 0, 0], "rotation": [0, 0, 0.7071068, 0.7071068], "children": [2, 3]},
        {"name": "ms:one", "mesh": 0},
        {"name": "wheel", "children": [4],
         "extras": {"motion": {"period": 2, "keys": [[0, 0, 0, 0, 0, 0, 1], [0, 0, 40, 0, 0, 0, 1]]}}},
        {"name": "ms:two", "mesh": 0},
        {"name": "rail1", "children": [6], "extras": {"object": {"class": 608, "stream": [
            {"string": "rail1"}, {"object": 6}, {"bool": true}, {"bool": false}, {"int": 3}]}}},
        {"name": "curve", "extras": {"curve": {"points": [0, 0, 0, 300, 0, 400]}}},
        {"name": "lamp", "extras": {"light": {"colour": [255, 0, 51], "on": false}}},
        {"name": "speaker", "extras": {"sound": {}}}],
    "meshes": [{"extras": {"picked": false},
                "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.2, 0, 1]}, "extras": {"sky": "skybox01_cubic"}}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "buffers": [{"byteLength": 44}]})";

// Copies the value's memory as it lies, so numbers come out in the byte order of the machine,
// which must be little-endian for glTF.
template <typename T>
std::string bytesOf(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::string glb(std::string json)
{
    // Chunks must be a multiple of four bytes long and JSON is filled up with spaces: 41 bytes
    // become 44.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    // Nine floats take 36 bytes and three indices 6. The fourth index is only padding that brings
    // the chunk to 44 bytes.
    const std::string binary = bytesOf(std::array<float, 9>{0, 0, 0, 10, 0, 0, 0, 20, 0}) +
                               bytesOf(std::array<std::uint16_t, 4>{0, 1, 2});
    const auto word = [](std::size_t value) { return bytesOf(static_cast<std::uint32_t>(value)); };
    const std::string chunks =
        word(json.size()) + "JSON" + json + word(binary.size()) + std::string("BIN\0", 4) + binary;
    // The total length counts the 12 bytes of this header too.
    return "glTF" + word(2) + word(chunks.size() + 12) + chunks;
}

class Packages : public testing::Test, public TestHost {
protected:
    bool load(std::string_view bytes)
    {
        // Every call writes over the same file, so the loader reads the latest bytes.
        data.write("yard.pkg", bytes);
        return engine.loadPackage("yard.pkg");
    }
};

TEST_F(Packages, EveryKindOfNodeArrivesInTheGamesOwnSpace)
{
    ASSERT_TRUE(load(glb(std::string(kJson))));
    EXPECT_EQ(engine.loadProgress(), HostEngine::kLoadFinished);
    // The four children of the scaling root arrive directly under the world root.
    EXPECT_EQ(worldRoot().childCount(), 4);

    const SceneNode* one = findNode("ms:one");
    // The quarter turn about z takes the corner from (10, 0, 0) to (0, 10, 0), and the translation
    // adds 100. The scale of the file's root node must leave no trace here.
    EXPECT_LT(length(transformPoint(one->worldMatrix(), {10, 0, 0}) - Vec3{100, 10, 0}), 1e-3);
    auto& mesh = static_cast<engine::MeshObject&>(*meshOfNode(one));
    // Both nodes name mesh 0, so they share one object and not two copies.
    EXPECT_EQ(&mesh, meshOfNode(findNode("ms:two")));
    EXPECT_EQ(mesh.boundingBox().max, (Vec4{10, 20, 0, 1}));
    // The file switches off picking alone, and the other flag keeps its default.
    EXPECT_TRUE(!mesh.flags.picked && mesh.flags.collides);

    const Material& material = *mesh.subset(0)->material();
    // Factors from 0 to 1 become bytes, so 0.2 gives 51.
    EXPECT_EQ(material.constParam(MaterialSlot::Colour).colour(), (Colour32{255, 51, 0, 255}));
    const TextureRecord& sky = material.constParam(MaterialSlot::SkyTexture).textureRecord();
    EXPECT_EQ(engine.resourceNames().nameOf(sky.id), "skybox01_cubic");
    EXPECT_EQ(bytesOf(sky)[46], 1);

    // Two keys share a period of 2, one second each, and after the last the motion returns to the
    // first. At 1.75 it is three quarters of the way from 40 back to 0, which is 10. Times outside
    // the period wrap: -0.25 counts as 1.75, and 6.5 as 0.5.
    for (const auto& [time, z] : {std::pair{0.5f, 20}, {1.0f, 40}, {1.75f, 10}, {-0.25f, 10}, {6.5f, 20}}) {
        objectOfNode<Animation>(findNode("wheel"))->setTime(time);
        EXPECT_NEAR(findNode("ms:two")->worldMatrix().translation().z, z, 1e-3) << "at " << time;
    }

    const RailSegment& segment = *objectOfNode<RailSegment>(findNode("rail1"));
    // The rail's stream names node 6, the curve, which runs from the origin to (300, 0, 400) and
    // so is 500 long.
    EXPECT_EQ(segment.curve()->length(), 500);
    EXPECT_TRUE(segment.isElectrified());
    EXPECT_EQ(lightOfNode(findNode("lamp"))->colour(), (Colour32{255, 0, 51, 255}));
    EXPECT_NE(objectOfNode<SoundSource>(findNode("speaker")), nullptr);

    ASSERT_TRUE(load(glb(std::string(kJson))));
    EXPECT_EQ(worldRoot().childCount(), 8) << "a package adds to the world";
}

TEST_F(Packages, ABrokenOneIsRefusedWholeWithItsNameAndFault)
{
    // Each row replaces the first place where the text stands in the JSON. It must occur there,
    // since replace throws when find comes back with nothing, so changes to the JSON have to be
    // carried over to this table.
    const struct {
        std::string_view was, becomes, fault;
    } kCases[] = {
        {R"("scene": 0,)", "[", "JSON is malformed"},
        {"[2, 3]", "[2, 1]", "two parents"},
        {"[2, 3]", "[2, 99]", "out of range"},
        {R"("translation")", R"("scale")", "node 'tr:turned': it is scaled"},
        {R"("name": "ms:one",)", R"("translation": [1, 2, 3],)", "more than one object"},
        {R"("count": 3, "type": "VEC3")", R"("count": 4, "type": "VEC3")", "does not fit its buffer"},
        {R"("count": 3, "type": "VEC3")", R"("count": 2, "type": "VEC3")", "indices"},
        {"5123", "5125", "wrong type"},
        {R"({"byteLength": 44})", R"({"uri": "../../secret"})", "outside the file"},
        {R"("period": 2)", R"("period": 0)", "no period"},
        {"300, 0, 400", "1e30, 0, 400", "too large"},
        {"608", "384", "no descriptor"},
        {R"({"int": 3})", R"({"float": 3})", "node 'rail1': its stream is not what its class reads"},
        {R"({"object": 6})", R"({"object": 0})", "outside the scene"},
    };
    const std::size_t empty = objectCount();
    for (const auto& [was, becomes, fault] : kCases) {
        std::string json(kJson);
        EXPECT_FALSE(load(glb(json.replace(json.find(was), was.size(), becomes)))) << fault;
        EXPECT_EQ(logged("package 'yard.pkg' refused: "), 1);
        EXPECT_EQ(logged(fault), 1) << log.back().text;
        // A refusal can come after some nodes have been read, and those must be gone again.
        EXPECT_EQ(objectCount(), empty);
        // Clearing the log lets the counts above speak for one case at a time.
        log.clear();
    }

    const std::string whole = glb(std::string(kJson));
    // The size stays below that of the whole file, so each of these packages lacks its end. Steps
    // of seven bytes make the cuts fall in the header, in the JSON and in the binary data.
    for (std::size_t size = 0; size < whole.size(); size += 7)
        ASSERT_FALSE(load(whole.substr(0, size)));
    EXPECT_FALSE(engine.loadPackage("absent.pkg"));
    EXPECT_EQ(worldRoot().childCount(), 0);
}

} // namespace
} // namespace ferrovane::test
