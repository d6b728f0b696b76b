/*
 * Checks the solids that a MeshBuilder makes and the binary glTF that a Package becomes. Meshes
 * are judged by geometry alone: volumeOf adds up signed volumes, so that a hole or a face turned
 * inwards changes the sum. Packages pass through encodeGlb, and documentOf cuts the JSON out of
 * the bytes, so that the tests compare the document's values.
 */
#include "packer/model/glb.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstring>

namespace ferrovane::packer {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// By the divergence theorem. It comes out right only for a closed skin that faces outwards.
float volumeOf(const MeshBuilder& mesh)
{
    // A triangle whose plane passes through the reference point adds nothing. From the origin,
    // where several of these solids have a corner, a missing face could go unseen.
    constexpr Vec3 kOffEveryFace{-3.1f, -4.3f, -5.7f};
    float volume = 0;
    for (const Triangle& triangle : mesh.surfaces().at(0).triangles)
        volume += dot(triangle[0].position - kOffEveryFace, areaNormal(triangle)) / 6;
    return volume;
}

nlohmann::json documentOf(const Package& package)
{
    // A GLB starts with a header of 12 bytes, then the first chunk's length, 4 bytes for its type,
    // and from byte 20 the JSON. The length is little-endian and copied as it stands, so this
    // relies on a little-endian machine.
    const std::string glb = encodeGlb(package);
    std::uint32_t size = 0;
    std::memcpy(&size, &glb[12], sizeof size);
    return nlohmann::json::parse(glb.substr(20, size));
}

TEST(MeshBuilder, SolidsAreClosedAndFaceOutwardsEvenWhenMirrored)
{
    static const std::vector<Vec3> letterU{{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0},
                                           {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // The volumes are worked out by hand. Four sides at radius 1 give a square base of area 2, so
    // the cylinder of length 5 holds 10 and the cone of height 6 holds 2 * 6 / 3 = 4. The U has an
    // area of 6 - 1 = 5, and 10 at a depth of 2.
    const struct {
        const char* name;
        void (*build)(MeshBuilder&);
        float volume;
    } solids[] = {
        {"box",
         [](MeshBuilder& m) {
             m.box({0, 0, 0}, {2, 3, 4}, kWhite);
         },
         24},
        {"box from other corners",
         [](MeshBuilder& m) {
             m.box({2, 0, 0}, {0, 3, 4}, kWhite);
         },
         24},
        {"beam",
         [](MeshBuilder& m) {
             m.beam({0, 0, 0}, {3, 4, 0}, 2, 1, kWhite);
         },
         10},
        {"upright cylinder",
         [](MeshBuilder& m) {
             m.cylinder({0, 5, 0}, {0, 0, 0}, 1, 4, kWhite);
         },
         10},
        {"cone",
         [](MeshBuilder& m) {
             m.cone({0, 0, 0}, {6, 0, 0}, 1, 4, kWhite);
         },
         4},
        {"extrusion",
         [](MeshBuilder& m) {
             m.extrude(letterU, {0, 0, 2}, kWhite);
         },
         10},
        {"extrusion backwards",
         [](MeshBuilder& m) {
             m.extrude(letterU, {0, 0, -2}, kWhite);
         },
         10},
    };
    for (const auto& solid : solids) {
        // A scale of -1 mirrors all three axes, which reverses the winding: unless the builder
        // turns it back, the volume comes out negative.
        for (const float scale : {1.0f, -1.0f}) {
            MeshBuilder mesh;
            mesh.setTransform(makeScale(scale));
            solid.build(mesh);
            EXPECT_NEAR(volumeOf(mesh), solid.volume, 1e-3) << solid.name << " at scale " << scale;
        }
    }

    // A fan would cover the notch twice, once with each side.
    MeshBuilder flat;
    flat.polygon(letterU, kWhite);
    for (const Triangle& triangle : flat.surfaces().at(0).triangles)
        EXPECT_GT(areaNormal(triangle).z, 0);
}

TEST(Glb, SplitsWhatSixteenBitsCannotIndex)
{
    MeshBuilder field;
    // No two quads share a corner, so there are 17000 * 4 = 68000 vertices, more than 16 bits can
    // number.
    for (float x = 0; x < 17000; ++x)
        field.quad({x, 0, 0}, {x, 0, 1}, {x, 1, 1}, {x, 1, 0}, kWhite);
    Package package;
    package.add(Package::kRoot, "ms:field", field);

    const auto document = documentOf(package);
    const auto countOf = [&](int accessor) { return document["accessors"][accessor]["count"].get<int>(); };
    const auto& primitives = document["meshes"][0]["primitives"];
    ASSERT_EQ(primitives.size(), 2);
    EXPECT_LE(countOf(primitives[0]["attributes"]["POSITION"]), 65535);
    EXPECT_EQ(countOf(primitives[0]["indices"]) + countOf(primitives[1]["indices"]), 17000 * 6);
}

TEST(Glb, WritesAStreamWithItsTypesAndHandles)
{
    Package package;
    const NodeId rail = package.add(Package::kRoot, "rail1");
    const NodeId curve = package.add(rail, "curve", Curve{{{0, 0, 0}, {800, 0, 0}}});
    package.setContent(rail, ModuleObject{608,
                                          {true, -1, 2u, std::uint16_t{3}, 0.5f, Vec4{1, 2, 3, 4}, "text",
                                           rail, ObjectOf{curve}}});

    EXPECT_EQ(documentOf(package)["nodes"][1], R"({"name": "rail1", "children": [2], "extras": {"object": {
        "class": 608, "stream": [{"bool": true}, {"int": -1}, {"uint": 2}, {"u16": 3}, {"float": 0.5},
        {"vec4": [1, 2, 3, 4]}, {"string": "text"}, {"node": 1}, {"object": 2}]}}})"_json);
}

TEST(Glb, NamesTheNodeThatTheEngineWouldRefuse)
{
    const NodeContent faults[] = {makeScale(2), makeScale(-1), makeTranslation({NAN, 0, 0}), Curve{{{}}},
                                  Motion{}};
    // Adding the content must succeed: only the encoding is expected to throw.
    for (const NodeContent& content : faults) {
        Package package;
        package.add(Package::kRoot, "tr:odd", content);
        EXPECT_THAT([&] { encodeGlb(package); }, ThrowsMessage<std::invalid_argument>(HasSubstr("tr:odd")));
    }
}

} // namespace
} // namespace ferrovane::packer
