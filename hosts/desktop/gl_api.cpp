/*
 * Fills the table of GL function pointers through SDL and builds shader programs with them. Load
 * has to succeed, with a context current, before BuildProgram or any other gl call, as the
 * pointers start out null.
 */
#include "hosts/desktop/gl_api.h"

#include <SDL.h>

namespace gl {

bool Load(std::string& missing) {
// Expanded once for each name in the list; #name turns DrawElements into the string
// "glDrawElements". The first null pointer ends the load.
#define TW_GL_LOAD(name)                                                                          \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                     \
  if (!name) {                                                                                    \
    missing = "gl" #name;                                                                         \
    return false;                                                                                 \
  }
  TW_GL_FUNCTIONS(TW_GL_LOAD)
#undef TW_GL_LOAD
  return true;
}

namespace {

std::string ShaderLog(GLuint shader) {
  // A longer log is cut to 2047 characters and the terminator.
  char log[2048] = {};
  GetShaderInfoLog(shader, sizeof log, nullptr, log);
  return log;
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = CreateShader(kind);
  ShaderSource(shader, 1, &source, nullptr);
  CompileShader(shader);
  GLint ok = GL_FALSE;
  GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  // GL never names a shader 0, so 0 can stand for failure.
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + ShaderLog(shader);
  DeleteShader(shader);
  return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    DeleteShader(vs);
    return 0;
  }
  GLuint program = CreateProgram();
  AttachShader(program, vs);
  AttachShader(program, fs);
  LinkProgram(program);
  // A shader still attached is only marked for deletion; GL frees it along with the program, so
  // this is right whether or not the link succeeded.
  DeleteShader(vs);
  DeleteShader(fs);
  GLint ok = GL_FALSE;
  GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[2048] = {};
  GetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("shader program: ") + log;
  DeleteProgram(program);
  return 0;
}

}  // namespace gl
