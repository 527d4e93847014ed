#pragma once
// Small OpenGL helpers shared by the render passes. Shaders are written once in
// the subset GLSL 3.30 and GLSL ES 3.00 share; the version line is chosen here.

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace platform::render {

// Thrown when the driver refuses a shader or a framebuffer; names what failed.
class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "#version 330 core" or the GLES 3.00 line with default precisions.
std::string glslHeader(bool gles);

// Compiles and links a program, with `defines` after the version line; throws GlError with the
// driver's log.
GLuint buildProgram(const char* name, const std::string& vertex, const std::string& fragment, bool gles,
                    const std::string& defines = {});

// A program with its uniforms looked up by name once.
class Program {
public:
    Program() = default;
    Program(const char* name, const std::string& vertex, const std::string& fragment, bool gles,
            const std::string& defines = {})
        : id_(buildProgram(name, vertex, fragment, gles, defines)) {}
    ~Program();
    Program(Program&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    Program& operator=(Program&& o) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace platform::render
