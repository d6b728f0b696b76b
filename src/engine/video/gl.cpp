/*
 * Wraps the OpenGL objects that the renderer draws with: shader programs, indexed triangles and an
 * offscreen canvas. Triangles fixes its vertex layout once in the constructor, after which upload
 * replaces the data and draw picks a range of the indices. A Canvas is bound, drawn into and then
 * copied to another framebuffer. These calls leave their bindings changed, so callers cannot count
 * on what was bound before.
 */
#include "engine/video/gl.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace ferrovane::engine::gl {
namespace {

// Both stages share one source, which tells them apart by VERTEX being 1 or 0. The version line
// has to come first in a shader. Compile errors are not asked for here: a stage that did not
// compile makes the link fail, which the constructor reports.
void attachStage(GLuint program, GLenum stage, std::string_view source)
{
    const std::string text =
        fmt::format("#version 330 core\n#define VERTEX {:d}\n{}", stage == GL_VERTEX_SHADER, source);
    const char* characters = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &characters, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader); // it goes with the program
}

void describeInput(GLuint index, GLint size, GLenum type, std::size_t offset)
{
    glEnableVertexAttribArray(index);
    // Types other than floats are normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(Vertex),
                          reinterpret_cast<void*>(offset)); // NOLINT(performance-no-int-to-ptr): an offset
}

} // namespace

Program::Program(std::string_view source) : name_(glCreateProgram())
{
    attachStage(name_, GL_VERTEX_SHADER, source);
    attachStage(name_, GL_FRAGMENT_SHADER, source);
    glLinkProgram(name_);

    GLint isLinked = 0;
    glGetProgramiv(name_, GL_LINK_STATUS, &isLinked);
    if (isLinked)
        return;
    std::array<char, 512> message{};
    glGetProgramInfoLog(name_, message.size(), nullptr, message.data());
    // The destructor does not run for an object whose constructor throws, so the program is
    // deleted here, after its log has been read.
    glDeleteProgram(name_);
    std::ranges::replace(message, '\n', ' ');
    throw std::runtime_error(fmt::format("the graphics driver refuses a shader: {}", message.data()));
}

Triangles::Triangles()
{
    // The array must be bound first, since it records the index buffer and, with each input
    // described, the vertex buffer bound at that time.
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    describeInput(0, 3, GL_FLOAT, offsetof(Vertex, position));
    describeInput(1, 4, GL_BYTE, offsetof(Vertex, normal));
    describeInput(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, colour));
    describeInput(3, 2, GL_FLOAT, offsetof(Vertex, texCoord));
}

void Triangles::upload(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, GLenum usage)
{
    glBindVertexArray(array_);
    // Binding the array brings back its index buffer but not the vertex buffer, which therefore
    // has to be bound by hand.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 usage);
    indexCount_ = indices.size();
}

// OpenGL wants the start as an offset in bytes: a first index of 6 becomes 24.
void Triangles::draw(std::size_t firstIndex, std::size_t indexCount) const
{
    glBindVertexArray(array_);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t))); // NOLINT(performance-no-int-to-ptr)
}

// Colour and depth get the same number of samples, as a framebuffer with differing counts would be
// incomplete. The new canvas stays bound.
Canvas::Canvas(DisplayState size, int samples) : size_(size)
{
    const auto attach = [&](GLuint buffer, GLenum format, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width, size.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    };
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    attach(colour_, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    attach(depth_, GL_DEPTH_COMPONENT32F, GL_DEPTH_ATTACHMENT);
}

void Canvas::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.width, size_.height);
}

// Source and target areas are equally large, which OpenGL demands when samples are merged in a
// copy. Afterwards the target is the one bound for drawing, so bind is needed before the canvas is
// drawn into again.
void Canvas::copyTo(GLuint framebuffer, int left, int bottom) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, size_.width, size_.height, left, bottom, left + size_.width,
                      bottom + size_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Needs a current context, because without one there is no renderer name to read. The search minds
// upper and lower case.
bool isSoftware()
{
    const std::string_view name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "Software"},
                               [name](const char* known) { return name.find(known) != name.npos; });
}

} // namespace ferrovane::engine::gl
