/*
 * Encodes a package as a binary glTF file: a JSON document followed by one block of vertex and
 * index data. encodeGlb feeds the meshes and then the nodes to a GlbWriter, which appends arrays
 * to the block while it describes them in the document. Things refer to each other by their place
 * in the document's lists, so meshes and nodes must be added in package order. finish comes last,
 * since it completes the document and joins the parts. Faults in the input surface as
 * std::invalid_argument from require.
 */
#include "packer/model/glb.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <map>
#include <stdexcept>

namespace ferrovane::packer {

namespace {

using Json = nlohmann::json;

static_assert(std::endian::native == std::endian::little, "glTF's numbers are written as they lie in memory");

// The index 65,535 is reserved, so this many vertices take all the others.
constexpr std::size_t kMostVertices = 65535;
constexpr double kMetresPerCentimetre = 0.01;

// These values are set by glTF, and the JSON library writes an enum as its number, so they must
// not be renumbered.
enum class ComponentType { UnsignedByte = 5121, UnsignedShort = 5123, Float = 5126 };
enum class BufferTarget { Vertices = 34962, Indices = 34963 };

// Makes one visitor for std::visit out of several lambdas. A variant alternative that no lambda
// takes stops the build.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

void require(bool holds, const char* fault)
{
    if (!holds)
        throw std::invalid_argument(fault);
}

// The JSON library would write a NaN or an infinity as null, so each value is checked before it
// goes in.
Json numbers(std::initializer_list<float> values)
{
    Json list = Json::array();
    for (const float value : values) {
        require(std::isfinite(value), "a number is not finite");
        list.push_back(value);
    }
    return list;
}

Json number(float value)
{
    return numbers({value})[0];
}

// Each axis must be the cross product of the other two, which a mirrored frame fails because one
// axis points the wrong way. The lengths are needed as well: the axes (2,0,0), (0,1,0), (0,0,2)
// pass both cross tests although they scale. A NaN fails, since comparisons with it are false.
void requireUnscaled(const Matrix4& m)
{
    constexpr float kTolerance = 1e-3f;
    const auto isCross = [](Vec3 a, Vec3 b, Vec3 c) { return length(cross(a, b) - c) < kTolerance; };
    require(isCross(m.xAxis(), m.yAxis(), m.zAxis()) && isCross(m.yAxis(), m.zAxis(), m.xAxis()) &&
                std::abs(length(m.yAxis()) - 1) < kTolerance && std::abs(length(m.xAxis()) - 1) < kTolerance,
            "a transform scales, shears or mirrors");
}

// The result is in the order x, y, z, w and has length 1. Throws for a matrix that is no pure
// rotation and translation, since the formula holds only for those.
Vec4 quaternionOf(const Matrix4& m)
{
    requireUnscaled(m);
    const Vec3 x = m.xAxis(), y = m.yAxis(), z = m.zAxis();
    // Each row is the quaternion times four times one of its own components; the longest is the most exact.
    const std::array<Vec4, 4> multiples{{{1 + x.x - y.y - z.z, x.y + y.x, x.z + z.x, y.z - z.y},
                                         {x.y + y.x, 1 - x.x + y.y - z.z, y.z + z.y, z.x - x.z},
                                         {x.z + z.x, y.z + z.y, 1 - x.x - y.y + z.z, x.y - y.x},
                                         {y.z - z.y, z.x - x.z, x.y - y.x, 1 + x.x + y.y + z.z}}};
    const auto norm = [](const Vec4& q) { return std::sqrt(lengthSquared(q.xyz()) + q.w * q.w); };
    // A fixed row would not do. For no rotation the last row is (0,0,0,4) and gives (0,0,0,1), but
    // for a half turn about y that row is all zero, while the second is (0,4,0,0). Some component
    // of a unit quaternion is at least a half, so the longest row is about 2 or more and the
    // division is sound.
    const Vec4 q = *std::ranges::max_element(multiples, {}, norm);
    const float size = norm(q);
    return {q.x / size, q.y / size, q.z / size, q.w / size};
}

// Each value becomes an object whose single key names its type, because plain JSON could not tell
// an int 1 from a uint 1.
Json describe(const StreamValue& value)
{
    return std::visit(Overloaded{
                          [](bool v) {
                              return Json{{"bool", v}};
                          },
                          [](std::int32_t v) {
                              return Json{{"int", v}};
                          },
                          [](std::uint32_t v) {
                              return Json{{"uint", v}};
                          },
                          [](std::uint16_t v) {
                              return Json{{"u16", v}};
                          },
                          [](float v) {
                              return Json{{"float", number(v)}};
                          },
                          [](const Vec4& v) {
                              return Json{{"vec4", numbers({v.x, v.y, v.z, v.w})}};
                          },
                          [](const std::string& v) {
                              return Json{{"string", v}};
                          },
                          [](NodeId v) {
                              return Json{{"node", v}};
                          },
                          [](ObjectOf v) {
                              return Json{{"object", v.node}};
                          },
                      },
                      value);
}

// Colour bytes become fractions, so 255 is 1. Blended and additive materials both get BLEND, and
// the additive flag tells them apart. What glTF has no field for goes into extras, which it leaves
// to applications.
Json describe(const Material& material)
{
    const Colour32 c = material.colour;
    Json json{{"pbrMetallicRoughness",
               {{"baseColorFactor", {c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0}},
                {"metallicFactor", 0}}},
              {"alphaMode", material.blended || material.additive ? "BLEND" : "OPAQUE"},
              {"doubleSided", material.doubleSided},
              {"extras", {{"lit", material.lit}, {"additive", material.additive}}}};
    if (!material.name.empty())
        json["name"] = material.name;
    if (!material.texture.empty())
        json["extras"]["texture"] = material.texture;
    if (!material.sky.empty())
        json["extras"]["sky"] = material.sky;
    return json;
}

/// Indexed triangles, in which equal vertices are one.
struct Primitive {
    // Entry i of positions, colours and uvs together is vertex i, so the three lists must grow in
    // step.
    std::vector<Vec3> positions;
    std::vector<Colour32> colours;
    std::vector<Vec2> uvs;
    // Three for each triangle, in the order of its corners.
    std::vector<std::uint16_t> indices;
};

// Walks the triangles in order and opens a new primitive when the current one might overflow its
// 16-bit indices. No triangles give no primitives.
std::vector<Primitive> splitIntoPrimitives(std::span<const Triangle> triangles)
{
    using VertexBits = std::array<std::uint32_t, sizeof(Vertex) / 4>;
    std::vector<Primitive> primitives;
    std::map<VertexBits, std::uint16_t> known;
    for (const Triangle& triangle : triangles) {
        // Assumes that all three corners are new. With 65,532 vertices known the triangle still
        // fits and may take index 65,534; with 65,533 a new primitive starts.
        if (primitives.empty() || known.size() + triangle.size() > kMostVertices) {
            primitives.emplace_back();
            // Indices count from 0 in each primitive, so a vertex known to the last one means
            // nothing here.
            known.clear();
        }
        Primitive& primitive = primitives.back();
        for (const Vertex& vertex : triangle) {
            require(isFinite(vertex.position) && isFinite(Vec3{vertex.uv.x, vertex.uv.y}),
                    "a vertex is not finite");
            // The size is read before the insertion, so a new vertex gets the index at which it is
            // appended below. The two triangles of a quad, a b c and a c d, give 4 vertices and
            // the indices 0 1 2 0 2 3. Vertices are compared by their bits, so 0 and -0 count as
            // different.
            const auto [entry, isNew] = known.try_emplace(std::bit_cast<VertexBits>(vertex),
                                                          static_cast<std::uint16_t>(known.size()));
            primitive.indices.push_back(entry->second);
            if (!isNew)
                continue;
            primitive.positions.push_back(vertex.position);
            primitive.colours.push_back(vertex.colour);
            primitive.uvs.push_back(vertex.uv);
        }
    }
    return primitives;
}

void padToWords(std::string& bytes, char filler)
{
    // Rounds the size up to a multiple of four: 5 becomes 8, while 0 and 8 stay.
    bytes.resize((bytes.size() + 3) / 4 * 4, filler);
}

std::string word(std::size_t value)
{
    const auto bytes = std::bit_cast<std::array<char, 4>>(static_cast<std::uint32_t>(value));
    return {bytes.begin(), bytes.end()};
}

// Gathers the document and the binary block side by side. Use one writer for one file, and call
// finish once, after everything is added.
class GlbWriter {
public:
    // Child and mesh numbers are written as they are, so a node's place in the list must equal its
    // number in the package.
    void addNode(const Node& node)
    {
        Json json{{"name", node.name}};
        if (!node.children.empty())
            json["children"] = node.children;
        // Picks the carry overload for the type of the content, which adds its own fields to this
        // node.
        std::visit([&](const auto& content) { carry(json, content); }, node.content);
        push("nodes", std::move(json));
    }

    void addMesh(const Mesh& mesh)
    {
        require(!mesh.surfaces.empty(), "a mesh is empty");
        const MeshFlags& flags = mesh.flags;
        Json json{{"extras",
                   {{"drawn", flags.drawn},
                    {"picked", flags.picked},
                    {"collides", flags.collides},
                    {"shadow", flags.shadow},
                    {"detail", flags.detail}}}};
        // A glTF primitive has one material, so each surface gets its own, or several when it has
        // too many vertices for one.
        for (const Surface& surface : mesh.surfaces)
            for (const Primitive& primitive : splitIntoPrimitives(surface.triangles))
                json["primitives"].push_back(store(primitive, surface.material));
        push("meshes", std::move(json));
    }

    std::string finish()
    {
        document_["asset"] = {{"version", "2.0"}, {"generator", "ferrovane-pack"}};
        document_["scene"] = 0;
        push("scenes", {{"nodes", Json::array({Package::kRoot})}});
        // Everything else is stored unconverted; this scale alone turns centimetres into metres
        // and flips z, so (100, 0, 100) comes out at (1, 0, -1). It is set directly because carry
        // refuses transforms that scale.
        document_["nodes"][0]["scale"] = {kMetresPerCentimetre, kMetresPerCentimetre, -kMetresPerCentimetre};
        // glTF allows no buffer of length 0, so a package without meshes has neither this entry
        // nor the binary chunk. The entry must be in place before the document is dumped.
        if (!binary_.empty())
            push("buffers", {{"byteLength", binary_.size()}});

        std::string text = document_.dump();
        // Chunks must end on a multiple of four bytes, and JSON ignores trailing spaces. The
        // binary block was already padded by store.
        padToWords(text, ' ');
        std::string chunks = word(text.size()) + "JSON" + text;
        // The length is given because the chunk's type ends in a zero byte, which would otherwise
        // be lost.
        if (!binary_.empty())
            chunks += word(binary_.size()) + std::string("BIN\0", 4) + binary_;
        constexpr std::size_t kHeaderSize = 12;
        // The total counts the header and the 8 bytes before each chunk: a text of 61 characters
        // is padded to 64, its chunk takes 72, and the file without binary data is 84 bytes long.
        return "glTF" + word(2) + word(kHeaderSize + chunks.size()) + chunks;
    }

private:
    // Returns the index of the new element, which is how other parts of the document refer to it.
    // The list is created on first use.
    std::size_t push(const char* list, Json element)
    {
        document_[list].push_back(std::move(element));
        return document_[list].size() - 1;
    }

    template <class Element>
    std::size_t store(const std::vector<Element>& elements, ComponentType component, const char* type,
                      Json accessor = {})
    {
        const std::size_t size = elements.size() * sizeof(Element);
        const auto target =
            component == ComponentType::UnsignedShort ? BufferTarget::Indices : BufferTarget::Vertices;
        // The offset is the size of the block before this array, so it must be read before the
        // append below.
        accessor["bufferView"] =
            push("bufferViews",
                 {{"buffer", 0}, {"byteOffset", binary_.size()}, {"byteLength", size}, {"target", target}});
        accessor["componentType"] = component;
        accessor["type"] = type;
        accessor["count"] = elements.size();
        binary_.append(reinterpret_cast<const char*>(elements.data()), size);
        // Keeps the next array aligned. Three indices take 6 bytes and the next array starts at 8,
        // while the view's length stays 6.
        padToWords(binary_, 0);
        return push("accessors", std::move(accessor));
    }

    Json store(const Primitive& primitive, const Material& material)
    {
        // glTF demands the bounds of the positions.
        BoundingBox box;
        for (const Vec3 position : primitive.positions)
            extendBox(box, position);
        Json attributes;
        attributes["POSITION"] = store(primitive.positions, ComponentType::Float, "VEC3",
                                       {{"min", numbers({box.min.x, box.min.y, box.min.z})},
                                        {"max", numbers({box.max.x, box.max.y, box.max.z})}});
        attributes["COLOR_0"] =
            store(primitive.colours, ComponentType::UnsignedByte, "VEC4", {{"normalized", true}});
        // Without a texture or sky nothing reads the coordinates, so they are left out to save
        // space.
        if (!material.texture.empty() || !material.sky.empty())
            attributes["TEXCOORD_0"] = store(primitive.uvs, ComponentType::Float, "VEC2");
        return {{"attributes", std::move(attributes)},
                {"indices", store(primitive.indices, ComponentType::UnsignedShort, "SCALAR")},
                {"material", indexOf(material)}};
    }

    // Equal materials share one entry. materials_ and the document's list must grow together,
    // because a position in the first is used as an index into the second.
    std::size_t indexOf(const Material& material)
    {
        const auto known = std::ranges::find(materials_, material);
        if (known != materials_.end())
            return static_cast<std::size_t>(known - materials_.begin());
        materials_.push_back(material);
        return push("materials", describe(material));
    }

    // A missing translation or rotation means none in glTF, so zero ones are left out. A unit
    // quaternion whose x, y and z are 0 turns nothing.
    static void carry(Json& node, const Matrix4& transform)
    {
        if (const Vec3 t = transform.translation(); t != Vec3{})
            node["translation"] = numbers({t.x, t.y, t.z});
        if (const Vec4 q = quaternionOf(transform); q.xyz() != Vec3{})
            node["rotation"] = numbers({q.x, q.y, q.z, q.w});
    }

    static void carry(Json& node, MeshId mesh) { node["mesh"] = mesh; }

    // The camera goes into a list of its own and the node keeps its index. Without a far plane
    // glTF's projection is infinite.
    void carry(Json& node, const Camera& camera)
    {
        node["camera"] = push(
            "cameras", {{"type", "perspective"},
                        {"perspective", {{"yfov", number(camera.verticalFieldOfView)}, {"znear", 0.5}}}});
    }

    static void carry(Json& node, const Light& light)
    {
        node["extras"]["light"] = {{"colour", {light.colour.red, light.colour.green, light.colour.blue}},
                                   {"intensity", number(light.intensity)},
                                   {"on", light.on}};
    }

    static void carry(Json& node, const SoundSource&) { node["extras"]["sound"] = Json::object(); }

    // The coordinates are written as one flat list, so two points give six numbers.
    static void carry(Json& node, const Curve& curve)
    {
        require(curve.points.size() >= 2, "a curve has fewer than two points");
        Json& points = node["extras"]["curve"]["points"];
        for (const Vec3 point : curve.points)
            for (const float coordinate : {point.x, point.y, point.z})
                points.push_back(number(coordinate));
    }

    static void carry(Json& node, const Motion& motion)
    {
        require(motion.period > 0 && !motion.keys.empty(), "a motion has no period or no keys");
        Json& json = node["extras"]["motion"];
        json["period"] = number(motion.period);
        for (const Matrix4& key : motion.keys) {
            const Vec3 t = key.translation();
            const Vec4 q = quaternionOf(key);
            // Seven numbers for each key, translation first. Unlike in a node, zeros are written
            // too, so the keys all have the same length.
            json["keys"].push_back(numbers({t.x, t.y, t.z, q.x, q.y, q.z, q.w}));
        }
    }

    static void carry(Json& node, const ModuleObject& object)
    {
        // Starts as an array, so that an object without values gets an empty list and not null.
        Json stream = Json::array();
        for (const StreamValue& value : object.stream)
            stream.push_back(describe(value));
        node["extras"]["object"] = {{"class", object.classId}, {"stream", std::move(stream)}};
    }

    Json document_ = Json::object();
    // Its size is a multiple of four between calls of store.
    std::string binary_;
    std::vector<Material> materials_;
};

} // namespace

std::string encodeGlb(const Package& package)
{
    GlbWriter writer;
    for (const Mesh& mesh : package.meshes())
        writer.addMesh(mesh);
    for (const Node& node : package.nodes()) {
        try {
            writer.addNode(node);
        } catch (const std::invalid_argument& fault) {
            // Puts the node's name before the fault, because require does not know which node is
            // being written.
            throw std::invalid_argument("node '" + node.name + "': " + fault.what());
        }
    }
    return writer.finish();
}

} // namespace ferrovane::packer
