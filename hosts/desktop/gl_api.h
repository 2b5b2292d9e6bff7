#pragma once
// The OpenGL 3.3 core functions the desktop renderer calls, loaded through
// SDL once a context is current. They live in namespace gl (gl::DrawElements
// for glDrawElements) so they never clash with the system library's symbols.
#include <string>

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#define TW_GL_FUNCTIONS(X)                                                                       \
  X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindFramebuffer) X(BindTexture)               \
  X(BindVertexArray) X(BlendFunc) X(BufferData) X(CheckFramebufferStatus) X(Clear) X(ClearColor) \
  X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace) X(DeleteBuffers)                 \
  X(DeleteFramebuffers) X(DeleteProgram) X(DeleteShader) X(DeleteTextures) X(DeleteVertexArrays) \
  X(DepthFunc) X(DepthMask) X(Disable) X(DisableVertexAttribArray) X(DrawArrays) X(DrawBuffer)   \
  X(DrawElements) X(Enable) X(EnableVertexAttribArray) X(FramebufferTexture2D) X(FrontFace)      \
  X(GenBuffers) X(GenFramebuffers) X(GenTextures) X(GenVertexArrays) X(GenerateMipmap)           \
  X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) X(GetUniformLocation)  \
  X(LinkProgram) X(PixelStorei) X(PolygonOffset) X(ReadBuffer) X(ReadPixels) X(Scissor) X(ShaderSource)     \
  X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f) X(Uniform1i) X(Uniform2f)         \
  X(Uniform3f) X(Uniform4f) X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram)                \
  X(VertexAttribPointer) X(Viewport)

namespace gl {

#define TW_GL_DECLARE(name) inline decltype(&::gl##name) name = nullptr;
TW_GL_FUNCTIONS(TW_GL_DECLARE)
#undef TW_GL_DECLARE

// Loads every function of the list from the current context. False with
// the name of the first one the driver lacks.
bool Load(std::string& missing);

// A linked program of a vertex and a fragment shader; 0 with the compiler's
// or linker's log in `error`.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace gl
