/*
 * Draws small scenes with the engine and compares pixels, or counts of pixels, with what the
 * geometry and the settings should give. The tests place coloured cards and boxes before the
 * fixture's camera, change nodes, materials or console settings, and draw again before they read,
 * because a read goes to the last picture drawn. The helpers lead from a node to its mesh and from
 * the mesh's first subset to material and geometry.
 */
#include "engine/scene/objects.h"
#include "engine/video/picture_test.h"

#include <epoxy/gl.h>

namespace ferrovane {
namespace {

/// The camera is at the origin and looks along +Z.
class World : public PictureTest {
protected:
    // The lookup's result is dereferenced unchecked, so the node must carry a mesh.
    engine::MeshObject& meshOf(SceneNode& node)
    {
        return *engine.objects().find<engine::MeshObject>(node.attachedObject());
    }
    engine::MaterialObject& materialOf(SceneNode& node) { return *meshOf(node).subset(0)->material(); }
    engine::Geometry& geometryOf(SceneNode& node) { return *meshOf(node).subset(0)->geometry(); }

    SceneNode& paint(SceneNode& node, Colour32 colour)
    {
        materialOf(node).param(MaterialSlot::Colour).setColour(colour);
        // With lighting on, a pixel would depend on the lights, and exact comparisons with kRed
        // and the like would fail.
        materialOf(node).param(MaterialSlot::Lighting).setFlag(false);
        return node;
    }

    /// An unlit square that faces the camera. Its texture lies on it once.
    SceneNode& addCard(Vec3 centre, float reach, Colour32 colour, SceneNode* parent = nullptr)
    {
        SceneNode& node = addMesh("ms:card", {}, parent);
        engine::Vertices square{.texCoords = {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, .indices = {0, 1, 2, 0, 2, 3}};
        // The texture coordinates double as the corner pattern, with v growing downwards: {0, 1}
        // gives (-1, -1), so a reach of 50 puts that corner 50 left of and 50 below the centre.
        // The vertices run lower left, top left, top right, lower right, and the two triangles
        // share the diagonal from lower left to top right.
        for (const Vec2 corner : square.texCoords)
            square.positions.push_back(asPoint(centre + Vec3{2 * corner.x - 1, 1 - 2 * corner.y, 0} * reach));
        geometryOf(node).assign(square);
        return paint(node, colour);
    }

    SceneNode& blend(SceneNode& node, BlendMode mode)
    {
        materialOf(node).param(MaterialSlot::Pass).setValue(RenderPass::Blended);
        materialOf(node).param(MaterialSlot::Blending).setValue(mode);
        return node;
    }

    Light& addLight(std::string_view name, const Matrix4& place)
    {
        return *engine.objects().find<Light>(
            addNode(name, ClassId::Light, &addTransform("tr:light", place)).attachedObject());
    }

    void placeCamera(const Matrix4& matrix)
    {
        engine.objects().find<Transform>(camera.parent()->attachedObject())->setMatrix(matrix);
    }

    /// The pixel at which that point of the world shows.
    Colour32 at(Vec3 point)
    {
        // The projection gives fractions of the picture's width and height through the camera as
        // it stands now, so the camera must not move between the draw and this call.
        const Vec2 place =
            engine.scene().view(DisplayLayer::World, engine.display().aspect())->project(point).value();
        return pixel(static_cast<int>(place.x * kWidth), static_cast<int>(place.y * kHeight));
    }

    Colour32 drawCentre()
    {
        draw();
        return pixel(kWidth / 2, kHeight / 2);
    }

    SceneNode& camera = addCamera("ob:cam");
};

TEST_F(World, LeftIsLeftAndUpIsUp)
{
    addCard({-400, 0, 1000}, 50, kRed);
    addCard({0, 300, 1000}, 50, kGreen);
    draw();
    // A field of view of 0.9 makes 310.5 pixels of a length equal to the distance.
    EXPECT_EQ(pixel(200 - 124, 150), kRed);
    EXPECT_EQ(pixel(200, 150 - 93), kGreen);
    EXPECT_EQ(pixel(200 + 124, 150), kBlack);
    EXPECT_EQ(pixel(200, 150 + 93), kBlack);
}

TEST_F(World, WhatIsPickedAtAPointIsWhatIsDrawnThere)
{
    placeCamera(makeRotationX(0.5f) * makeRotationY(0.3f) * makeTranslation({300, 700, -1000}));
    // Each box has its own number as its red value, and a miss is filed under nullptr as black, so
    // a pixel tells which node was drawn there.
    std::map<const SceneNode*, Colour32> colours{{nullptr, kBlack}};
    for (std::uint8_t i = 1; i <= 9; ++i) {
        const float step = i;
        // The boxes stand 170 apart but are at least 200 wide however they are turned, so
        // neighbours hide parts of each other and depth order is tested too.
        SceneNode& place = addTransform(
            "tr:box", makeRotationY(step) * makeTranslation({170 * step - 850, 0, 200 * std::sin(step)}));
        SceneNode& box = addBox("ms:box", {-150, -30 * step, -100}, {150, 30 * step, 100}, &place);
        materialOf(box).cullsBackFaces = true;
        colours[&paint(box, {i, 0, 0, 255})] = {i, 0, 0, 255};
    }
    draw();

    int hits = 0;
    int mismatches = 0;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            // The half aims at the pixel's centre, where the renderer samples it; a ray through
            // its corner would disagree along edges.
            const PickResult result =
                engine.pick(DisplayLayer::World, {(x + 0.5f) / kWidth, (y + 0.5f) / kHeight, 1});
            const SceneNode* picked = result.list->count() > 0 ? result.list->hits()[0].node : nullptr;
            result.list->release();
            hits += picked != nullptr;
            mismatches += pixel(x, y) != colours.at(picked);
        }
    EXPECT_GT(hits, 2000);
    EXPECT_LE(mismatches, 3) << "only a pixel whose centre lies on an edge may differ";
}

TEST_F(World, MasksHiddenMeshesAndHiddenLayersDrawNothing)
{
    SceneNode& maskNode = addNode("mask", ClassId::Mask);
    Mask& mask = *engine.objects().find<Mask>(maskNode.attachedObject());
    addCard({0, 0, 1000}, 100, kRed, &addTransform("tr:below", {}, &maskNode));
    SceneNode& behind = addCard({0, 0, 2000}, 100, kGreen);
    EXPECT_EQ(drawCentre(), kRed);

    mask.setBits(Mask::kHidden);
    EXPECT_EQ(drawCentre(), kGreen);
    meshOf(behind).setDrawn(false);
    EXPECT_EQ(drawCentre(), kBlack);
    mask.setBits(Mask::kShown);
    engine.showLayer(DisplayLayer::World, false);
    EXPECT_EQ(drawCentre(), kBlack);
}

TEST_F(World, FogGrowsFromItsStartToItsEnd)
{
    addCard({-300, 0, 900}, 50, kRed);
    addCard({0, 0, 2000}, 50, kRed);
    addCard({1000, 0, 4000}, 100, kRed);
    materialOf(addCard({0, 1000, 4000}, 100, kRed)).param(MaterialSlot::Fog).setFlag(false);
    play("set v_use_fog 1\nset sv_fog_color 0 0 200\nset sv_fog_start 1000\nset sv_fog_end 3000");
    draw();
    EXPECT_EQ(at({-300, 0, 900}), kRed);
    // Halfway through the fog: (2000 - 1000) / (3000 - 1000) is 0.5, which leaves half the red,
    // 128, and adds half the fog's blue, 100.
    EXPECT_THAT(at({0, 0, 2000}), IsAbout(128, 0, 100));
    EXPECT_THAT(at({1000, 0, 4000}), IsAbout(0, 0, 200));
    EXPECT_EQ(at({0, 1000, 4000}), kRed);

    engine.execute("set v_use_fog 0");
    EXPECT_EQ(drawCentre(), kRed);
}

TEST_F(World, TheSunLightsWhatFacesItAndCastsAShadow)
{
    // From 3000 up and 3000 back, looking 45 degrees down, the middle of the picture is the
    // origin, so drawCentre reads the shaded point.
    placeCamera(makeRotationX(kPi / 4) * makeTranslation({0, 3000, -3000}));
    addBox("ms:ground", {-5000, -10, -5000}, {5000, 0, 5000});
    // The sun falls at 45 degrees towards +X, so this roof, 1000 up and centred at x = -1000,
    // throws its shadow on the origin, from about x = -300 to 300. The open point at x = 1000
    // stays clear of it.
    SceneNode& roof = addBox("ms:roof", {-1300, 990, -300}, {-700, 1000, 300});
    Light& sun = addLight("light:sun", makeRotationX(kPi / 4) * makeRotationY(-kPi / 2)); // down towards +X
    const Vec3 shaded{0, 0, 0};
    const Vec3 open{1000, 0, 0};

    draw();
    const Colour32 sunlit = at(open);
    EXPECT_EQ(at(shaded), sunlit);

    engine.execute("set v_use_stencil_shadows 1");
    draw();
    EXPECT_LT(at(shaded).red, sunlit.red - 50);
    for (float z = -1000; z < 1000; z += 37)
        ASSERT_THAT(at(open + Vec3{0, 0, z}), IsAbout(sunlit.red, sunlit.green, sunlit.blue))
            << "the ground shades itself";

    meshOf(roof).flags.castsShadow = false;
    EXPECT_THAT(drawCentre(), IsAbout(sunlit.red, sunlit.green, sunlit.blue));

    // Realistic lighting has a warm sun and a blue sky.
    meshOf(roof).flags.castsShadow = true;
    engine.execute("set v_render_scene_mode 2");
    const Colour32 shade = drawCentre();
    EXPECT_GT(shade.blue, shade.red + 5);
    EXPECT_GT(at(open).red, at(open).blue);

    // The darkest moment of the game's day must leave enough to play by.
    sun.setIntensity(0);
    engine.execute("set sv_ambient_color 102 64 64");
    const Colour32 dusk = drawCentre();
    EXPECT_LT(dusk.green, sunlit.green / 2);
    EXPECT_GT(dusk.green, 80);
}

TEST_F(World, BlendsFromBackToFrontBehindWhatIsSolid)
{
    // The cards are added nearest first, so blending in order of creation would give another
    // colour. The solid blue hides the white card; green over blue gives about (0, 128, 127), and
    // red over that (128, 64, 64).
    blend(addCard({0, 0, 1000}, 50, {255, 0, 0, 128}), BlendMode::Alpha);
    blend(addCard({0, 0, 2000}, 50, {0, 255, 0, 128}), BlendMode::Alpha);
    blend(addCard({0, 0, 4000}, 50, kWhite), BlendMode::Alpha);
    addCard({0, 0, 3000}, 50, kBlue);
    EXPECT_THAT(drawCentre(), IsAbout(128, 64, 64));

    // Adding keeps what lies behind at full strength: 200 * 128 / 255 is about 100, and 64 + 100
    // is 164.
    blend(addCard({0, 0, 500}, 50, {0, 200, 0, 128}), BlendMode::Additive);
    EXPECT_THAT(drawCentre(), IsAbout(128, 164, 64));
}

TEST_F(World, AnOverlayJustAboveTheGroundShowsWholeAtAnyDistance)
{
    for (const float distance : {100.0f, 30000.0f, 500000.0f}) {
        SceneNode& place = addTransform("tr:place", makeRotationX(0.4f) * makeTranslation({0, 0, distance}));
        // Both cards grow with the distance and so fill the same part of the picture each time,
        // but the gap stays 10: at 500000 that is one part in 50000 of the depth.
        addCard({0, 0, 0}, distance, kRed, &place);
        blend(addCard({0, 0, -10}, 0.9f * distance, kGreen, &place), BlendMode::Alpha);
        draw();
        for (int y = 100; y < 200; ++y)
            for (int x = 100; x < 300; ++x)
                ASSERT_EQ(pixel(x, y), kGreen) << distance;
        // Left in place, this round's nearer ground would hide the next round's.
        engine.deleteNode(engine.objects().lookupHandle(&place));
    }
}

TEST_F(World, AnOverlayThinnerThanAPixelStillShowsAllAlong)
{
    // At 100000 away the height of 50 shrinks to 0.16 of a pixel, which can slip between pixel
    // centres, and the length of 100000 to 310 pixels, nearly all of which must show.
    SceneNode& strip = paint(addBox("ms:overlay", {-50000, 0, 100000}, {50000, 50, 100050}), kGreen);
    materialOf(strip).setEffect("cdiffuse");
    draw();
    EXPECT_GE(countPixels([](Colour32 colour) { return colour == kGreen; }), 300);
}

TEST_F(World, ALampShowsFromAfarAndThroughItsHousingButNotThroughAHill)
{
    Light& lamp = addLight("light:red", makeTranslation({0, 0, 100000}));
    lamp.setColour(kRed);
    addCard({0, 0, 99900}, 1000, kBlue);
    const auto redPixels = [this] {
        draw();
        return countPixels([](Colour32 colour) { return colour.red > 20; });
    };
    const long plain = redPixels();
    EXPECT_GE(plain, 4);
    engine.execute("set v_use_glare 1");
    EXPECT_GT(redPixels(), 2 * plain);

    lamp.setOn(false);
    EXPECT_EQ(redPixels(), 0);
    lamp.setOn(true);
    addCard({0, 0, 90000}, 10000, kGreen);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(World, TheSkyStaysAroundTheCameraBehindEverythingAndFadesInThickFog)
{
    data.writeTexture("sky", 8, 8, kBlue);
    TextureRecord record{.id = engine.resourceNames().idOf("sky"), .isSky = true};
    // The card stands at z = 100 and the camera then moves on to 5000, so it shows only if it
    // travels with the camera. The red card, 895000 away, must still cover it.
    materialOf(addCard({0, 0, 100}, 200, kWhite)).param(MaterialSlot::SkyTexture).setTextureRecord(record);
    addCard({0, 0, 900000}, 10000, kRed);
    placeCamera(makeTranslation({0, 0, 5000}));
    EXPECT_EQ(drawCentre(), kRed);
    EXPECT_EQ(pixel(200, 10), kBlue);

    play("set v_use_fog 1\nset sv_fog_color 200 200 200\nset sv_fog_end 700000");
    draw();
    EXPECT_LT(pixel(200, 10).red, 30);
    engine.execute("set sv_fog_end 50000");
    draw();
    EXPECT_THAT(pixel(200, 10), IsAbout(200, 200, 200));
}

TEST_F(World, SmallSceneryDropsOutSoonerOnLowerDetail)
{
    meshOf(addCard({0, 0, 30000}, 1000, kRed)).flags.isDetail = true;
    addCard({0, 0, 900000}, 10000, kGreen);
    engine.execute("dbc_lod_factor 1.0");
    EXPECT_EQ(drawCentre(), kRed);
    engine.execute("dbc_lod_factor 0.7");
    EXPECT_EQ(drawCentre(), kGreen);
    engine.execute("dbc_force_lod 0");
    EXPECT_EQ(drawCentre(), kRed);
}

TEST_F(World, EveryTextureSettingChangesThePicture)
{
    // The placeholder is a chequer; here it repeats over a floor.
    SceneNode& floor =
        addCard({}, 3000, kWhite,
                &addTransform("tr:floor", makeRotationX(kPi / 2) * makeTranslation({0, -100, 3000})));
    materialOf(floor)
        .param(MaterialSlot::Texture)
        .setTexture("gone", TextureKind::Picture, TextureWrap::Repeat);
    for (Vec2& point : std::span(geometryOf(floor).lockTexCoords(), 4))
        point = {point.x * 40, point.y * 40};

    draw();
    for (const char* command : {"set v_tex_filter_quality 0", "set v_mipmap_lod_bias -0.5",
                                "set v_tex_quality 1", "set v_tex_quality 0", "set v_tex_filter_quality 3"}) {
        // The settings add up and each picture is compared with the one just before, so the order
        // of the commands matters. The copy is needed because draw replaces the picture.
        const engine::Image before = picture;
        engine.execute(command);
        draw();
        EXPECT_TRUE(picture.pixels != before.pixels) << command;
    }
    EXPECT_EQ(logged("missing texture 'gone'"), 1);
}

TEST_F(World, RewrittenGeometryShowsAndItsBrokenTrianglesDoNot)
{
    SceneNode& card = addCard({0, 0, 1000}, 100, kRed);
    engine::Geometry& geometry = geometryOf(card);
    const Vec3 topLeft{-50, 50, 1000};
    const Vec3 bottomRight{50, -50, 1000};
    draw();
    EXPECT_EQ(at(topLeft), kRed);

    // Vertex 1, the top left corner, belongs to the first triangle alone, so the second must go on
    // showing.
    geometry.lockPositions()[1].x = NAN;
    geometry.setBounds(nullptr);
    draw();
    EXPECT_EQ(at(topLeft), kBlack);
    EXPECT_EQ(at(bottomRight), kRed);

    // Index 5 is the last corner of the second triangle and now points far past the four vertices.
    // The NaN is still in place, so neither triangle is left.
    geometry.lockIndices()[5] = 60000;
    geometry.setBounds(nullptr);
    draw();
    EXPECT_EQ(countPixels([](Colour32 colour) { return colour != kBlack; }), 0);
}

TEST_F(World, AGraphicsCardSmoothsEdges)
{
    setenv("force_gl_renderer", "Any card", 1); // what Mesa then calls itself
    addCard({}, 100, kRed, &addTransform("tr:askew", makeRotationZ(0.3f) * makeTranslation({0, 0, 1000})));
    EXPECT_EQ(drawCentre(), kRed);
    EXPECT_GT(countPixels([](Colour32 colour) { return colour != kRed && colour != kBlack; }), 100);
    unsetenv("force_gl_renderer");
}

TEST_F(World, CopiesOfDeletedGeometryAreFreed)
{
    const auto bufferCount = [] {
        int count = 0;
        for (GLuint name = 1; name < 1000; ++name)
            count += glIsBuffer(name);
        return count;
    };
    // The baseline follows a draw, so buffers made for an empty scene are not counted as the
    // cards'.
    draw();
    const int before = bufferCount();
    for (int i = 0; i < 20; ++i)
        addCard({0, 0, 1000}, 100, kRed);
    draw();
    EXPECT_GT(bufferCount(), before);

    engine.beginLoading();
    draw();
    EXPECT_EQ(bufferCount(), before);
}

} // namespace
} // namespace ferrovane
