/*
 * Builds GL programs from shader text and manages the lifetime of the resulting handle. Header,
 * defines and body are joined for each stage, both stages are compiled, and the pair is linked; a
 * refused compile or link deletes the objects made so far and throws. A GL context must be current
 * for this, and also when a non-empty Program is destroyed.
 */
#include "platform/render/Gl.h"

#include <vector>

namespace platform::render {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log; one zeroed
    // char then still yields an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(const char* name, GLenum stage, const std::string& source) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader, so it must be read before the delete.
        const std::string log = infoLog(s, false);
        glDeleteShader(s);
        throw GlError(std::string("the ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
    }
    return s;
}

}  // namespace

// GLSL wants the version line first, so this text has to precede any defines.
std::string glslHeader(bool gles) {
    if (gles)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
               "sampler2DShadow;\nprecision highp sampler2DArrayShadow;\n";
    return "#version 330 core\n";
}

GLuint buildProgram(const char* name, const std::string& vertex, const std::string& fragment, bool gles,
                    const std::string& defines) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, glslHeader(gles) + defines + vertex);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, glslHeader(gles) + defines + fragment);
    } catch (...) {
        // compile() has already deleted its own failed shader, leaving only the vertex stage to
        // release.
        glDeleteShader(vs);
        throw;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are merely flagged here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = infoLog(p, true);
        glDeleteProgram(p);
        throw GlError(std::string("the ") + name + " shaders do not link: " + log);
    }
    return p;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& o) noexcept {
    // Without this test, a self-move would delete the program and then zero its id.
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

}  // namespace platform::render
