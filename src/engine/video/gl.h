#pragma once

#include "base/colour.h"
#include "host/ui.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Owners of OpenGL's objects. None may outlive the context.
namespace ferrovane::engine::gl {

/// The name of one object, made and deleted by that pair of functions.
template <auto& generate, auto& destroy>
class Name {
public:
    Name() { generate(1, &name_); }
    ~Name() { destroy(1, &name_); }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    operator GLuint() const { return name_; }

private:
    GLuint name_ = 0;
};

using Buffer = Name<glGenBuffers, glDeleteBuffers>;
using Framebuffer = Name<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Name<glGenRenderbuffers, glDeleteRenderbuffers>;
using Sampler = Name<glGenSamplers, glDeleteSamplers>;
using Texture = Name<glGenTextures, glDeleteTextures>;
using VertexArray = Name<glGenVertexArrays, glDeleteVertexArrays>;

class Program {
public:
    /// Both stages come from the one source, which tells them apart by the macro VERTEX.
    /// Throws when the driver refuses it.
    explicit Program(std::string_view source);
    ~Program() { glDeleteProgram(name_); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    operator GLuint() const { return name_; }

private:
    GLuint name_;
};

/// What every shader takes, as its inputs 0 to 3.
struct Vertex {
    Vec3 position;
    std::array<std::int8_t, 4> normal{};
    Colour32 colour = kWhite;
    Vec2 texCoord;
};

class Triangles {
public:
    Triangles();

    void upload(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, GLenum usage);
    void draw() const { draw(0, indexCount_); }
    void draw(std::size_t firstIndex, std::size_t indexCount) const;

private:
    VertexArray array_;
    Buffer vertices_;
    Buffer indices_;
    std::size_t indexCount_ = 0;
};

/// A picture to draw into, with a floating-point depth buffer.
class Canvas {
public:
    Canvas(DisplayState size, int samples);

    DisplayState size() const { return size_; }
    GLuint framebuffer() const { return framebuffer_; }
    /// What is drawn from now on goes here.
    void bind() const;
    /// Copies the colours, so that the bottom left corner lands on that pixel.
    void copyTo(GLuint framebuffer, int left = 0, int bottom = 0) const;

private:
    DisplayState size_;
    Renderbuffer colour_;
    Renderbuffer depth_;
    Framebuffer framebuffer_;
};

inline void setEnabled(GLenum capability, bool on)
{
    on ? glEnable(capability) : glDisable(capability);
}

/// Whether the processor does the drawing.
bool isSoftware();

} // namespace ferrovane::engine::gl
