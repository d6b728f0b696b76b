/*
 * Builds engine meshes from a package's glTF data. A mesh gets one subset for each primitive, with
 * geometry made afresh from checked vertex data and a material that primitives may share. Meshes
 * and materials are remembered by the address of their JSON, so the Glb must outlive this object
 * and its JSON must not move. A fault is thrown and can leave half-made objects in the registry,
 * which the caller has to destroy.
 */
#include "engine/scene/package_meshes.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

// glTF's own numbers
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kFloat = 5126;
constexpr int kTriangles = 4;

/// Far beyond any level, and small enough that no sum of squares overflows.
constexpr float kFarthest = 1e8f;

// An absent channel gives an empty vector and is no fault. One that is present must have a value
// for every vertex, so Geometry receives channels that are either empty or of full length.
template <typename T>
std::vector<T> optionalChannel(const Glb& glb, const Json& attributes, const char* name, ElementType type,
                               std::size_t vertexCount)
{
    if (!attributes.contains(name))
        return {};
    std::vector<T> values = glb.elements<T>(attributes[name], type);
    require(values.size() == vertexCount, "a mesh's attributes differ in length");
    return values;
}

void describeMaterial(const Json& source, MaterialObject& material)
{
    if (const Json& surface = objectIn(source, "pbrMetallicRoughness"); surface.contains("baseColorFactor")) {
        const auto [red, green, blue, alpha] = numbers<4>(surface["baseColorFactor"]);
        material.param(MaterialSlot::Colour).setColour(Colour32::fromFloats(red, green, blue, alpha));
    }

    const Json& extras = objectIn(source, "extras");
    material.param(MaterialSlot::Lighting).setFlag(extras.value("lit", true));
    material.param(MaterialSlot::Texture)
        .setTexture(extras.value("texture", ""), TextureKind::Picture, TextureWrap::Repeat);
    if (extras.contains("sky")) {
        Param& sky = material.param(MaterialSlot::SkyTexture);
        sky.setTexture(extras.value("sky", ""), TextureKind::Picture, TextureWrap::Repeat);
        // The record is a local copy, so the flag reaches the material through setTextureRecord.
        // It is fetched after setTexture in order to belong to the new texture.
        TextureRecord record = sky.textureRecord();
        record.isSky = true;
        sky.setTextureRecord(record);
    }

    const bool isAdditive = extras.value("additive", false);
    // Additive implies blended whatever alphaMode says, and wins over alpha blending if the
    // material asks for both.
    const bool isBlended = isAdditive || source.value("alphaMode", "") == "BLEND";
    if (isBlended) {
        material.param(MaterialSlot::Pass).setValue(RenderPass::Blended);
        material.param(MaterialSlot::Blending).setValue(isAdditive ? BlendMode::Additive : BlendMode::Alpha);
    }
    // A blended surface shows both of its faces, even without doubleSided.
    material.cullsBackFaces = !isBlended && !source.value("doubleSided", false);
}

} // namespace

MeshObject& PackageMeshes::mesh(const Json& index)
{
    const Json& source = glb_.entry("meshes", index);
    // A reference to the map's own slot, null at first sight. Assigning to it below fills the
    // cache, and a std::map keeps it valid while others are added.
    MeshObject*& mesh = meshes_[&source];
    if (mesh)
        return *mesh;

    mesh = &createForPackage<MeshObject>(registry_);
    const Json& extras = objectIn(source, "extras");
    mesh->flags = {.drawn = extras.value("drawn", true),
                   .picked = extras.value("picked", true),
                   .collides = extras.value("collides", true),
                   .castsShadow = extras.value("shadow", true),
                   .isDetail = extras.value("detail", false)};

    require(!listIn(source, "primitives").empty(), "a mesh is empty");
    for (const Json& primitive : listIn(source, "primitives")) {
        Subset& subset = *mesh->makeSubsets();
        subset.setGeometry(&makeGeometry(primitive));
        subset.setMaterial(&material(primitive));
    }
    return *mesh;
}

Geometry& PackageMeshes::makeGeometry(const Json& primitive)
{
    require(!primitive.contains("mode") || primitive["mode"] == kTriangles,
            "a mesh is not made of triangles");
    const Json& attributes = objectIn(primitive, "attributes");

    Vertices vertices;
    for (const Vec3 position : glb_.elements<Vec3>(attributes.at("POSITION"), {"VEC3", kFloat})) {
        // A NaN fails this too, as its comparisons are false. Stated as "not too far", the test
        // would let it through.
        require(length(position) < kFarthest, "a vertex is not finite, or too far out");
        vertices.positions.push_back(asPoint(position));
    }
    const std::size_t count = vertices.positions.size();
    require(count <= GeometryBuffer::kMaxVertices, "a mesh has too many vertices");
    vertices.normals = optionalChannel<Vec3>(glb_, attributes, "NORMAL", {"VEC3", kFloat}, count);
    vertices.colours = optionalChannel<Colour32>(glb_, attributes, "COLOR_0", {"VEC4", kUnsignedByte}, count);
    vertices.texCoords = optionalChannel<Vec2>(glb_, attributes, "TEXCOORD_0", {"VEC2", kFloat}, count);

    // The largest index must lie below the vertex count: with 4 vertices, 3 is the highest
    // accepted.
    vertices.indices = glb_.elements<std::uint16_t>(primitive.at("indices"), {"SCALAR", kUnsignedShort});
    require(vertices.indices.size() % 3 == 0 && std::ranges::max(vertices.indices) < count,
            "a mesh's indices do not make triangles of its vertices");

    // Created after the checks, so faulty data leaves no empty Geometry behind.
    auto& geometry = createForPackage<Geometry>(registry_);
    geometry.assign(std::move(vertices));
    return geometry;
}

MaterialObject& PackageMeshes::material(const Json& primitive)
{
    const Json* source =
        primitive.contains("material") ? &glb_.entry("materials", primitive["material"]) : nullptr;
    // Primitives that name no material share the null key, and so one material.
    MaterialObject*& material = materials_[source];
    if (!material) {
        material = &createForPackage<MaterialObject>(registry_);
        describeMaterial(source ? *source : objectIn(primitive, "material"), *material);
    }
    return *material;
}

} // namespace ferrovane::engine
