/*
 * Declares the GL functions as pointers in tv::gl, so callers write gl::Clear where plain GL has
 * glClear. One macro list names them, and expanding it with a small macro produces the
 * declarations. Setting GL_GLES_PROTOTYPES to 0 before the include makes the GLES header leave out
 * its own function prototypes while still giving the types and constants. Load needs a current
 * context and has to succeed before the pointers are used; GLRenderer::Init makes its context
 * current first and gives up when Load returns false.
 */
#pragma once
// The GL entry points the renderer uses, loaded at run time from the current context. The same
// subset exists in OpenGL 3.3 core and OpenGL ES 3.0, so one table serves both.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace tv::gl {

// Each entry gives a name twice because the preprocessor cannot change case: the first spelling is
// the function's name without its gl prefix, the second goes into the header's PFNGL...PROC type
// name. To use another GL function, add it here in both spellings. It should exist in both OpenGL
// 3.3 core and ES 3.0, since a single absent entry makes Load fail and the renderer does not
// start. Every line but the last must end in a backslash, or the list stops there.
#define TV_GL_FUNCTIONS(X)                                                                         \
  X(ActiveTexture, ACTIVETEXTURE) X(AttachShader, ATTACHSHADER) X(BindBuffer, BINDBUFFER)          \
  X(BindFramebuffer, BINDFRAMEBUFFER) X(BindRenderbuffer, BINDRENDERBUFFER)                        \
  X(BindTexture, BINDTEXTURE) X(BindVertexArray, BINDVERTEXARRAY) X(BlendFuncSeparate, BLENDFUNCSEPARATE) \
  X(BlitFramebuffer, BLITFRAMEBUFFER) X(BufferData, BUFFERDATA) X(BufferSubData, BUFFERSUBDATA)    \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS) X(Clear, CLEAR) X(ClearColor, CLEARCOLOR)      \
  X(ColorMask, COLORMASK) X(CompileShader, COMPILESHADER) X(CreateProgram, CREATEPROGRAM)          \
  X(CreateShader, CREATESHADER) X(CullFace, CULLFACE) X(DeleteBuffers, DELETEBUFFERS)              \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(DeleteProgram, DELETEPROGRAM)                        \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS) X(DeleteShader, DELETESHADER)                        \
  X(DeleteTextures, DELETETEXTURES) X(DeleteVertexArrays, DELETEVERTEXARRAYS)                      \
  X(DepthFunc, DEPTHFUNC) X(DepthMask, DEPTHMASK) X(Disable, DISABLE)                              \
  X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY) X(DrawArrays, DRAWARRAYS)                  \
  X(DrawBuffers, DRAWBUFFERS) X(DrawElements, DRAWELEMENTS) X(Enable, ENABLE)                      \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(Finish, FINISH) X(Flush, FLUSH)            \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D) \
  X(FrontFace, FRONTFACE) X(GenBuffers, GENBUFFERS) X(GenFramebuffers, GENFRAMEBUFFERS)            \
  X(GenRenderbuffers, GENRENDERBUFFERS) X(GenTextures, GENTEXTURES) X(GenVertexArrays, GENVERTEXARRAYS) \
  X(GenerateMipmap, GENERATEMIPMAP) X(GetError, GETERROR) X(GetIntegerv, GETINTEGERV)              \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG) X(GetProgramiv, GETPROGRAMIV)                            \
  X(GetShaderInfoLog, GETSHADERINFOLOG) X(GetShaderiv, GETSHADERIV) X(GetString, GETSTRING)        \
  X(GetUniformLocation, GETUNIFORMLOCATION) X(LinkProgram, LINKPROGRAM) X(PixelStorei, PIXELSTOREI) \
  X(PolygonOffset, POLYGONOFFSET) X(ReadBuffer, READBUFFER) X(ReadPixels, READPIXELS)              \
  X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                                      \
  X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) X(Scissor, SCISSOR)           \
  X(ShaderSource, SHADERSOURCE) X(ClearStencil, CLEARSTENCIL) X(StencilFunc, STENCILFUNC)         \
  X(StencilMask, STENCILMASK) X(StencilOp, STENCILOP)                                              \
  X(TexImage2D, TEXIMAGE2D) X(TexParameteri, TEXPARAMETERI) X(Uniform1f, UNIFORM1F)                \
  X(Uniform1i, UNIFORM1I) X(Uniform2f, UNIFORM2F) X(Uniform3f, UNIFORM3F) X(Uniform4f, UNIFORM4F)  \
  X(UniformMatrix3fv, UNIFORMMATRIX3FV) X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM) \
  X(VertexAttrib4f, VERTEXATTRIB4F) X(VertexAttribPointer, VERTEXATTRIBPOINTER) X(Viewport, VIEWPORT)

// Pastes the upper-case spelling into the pointer type, so X(BindBuffer, BINDBUFFER) becomes
// extern PFNGLBINDBUFFERPROC BindBuffer. Being extern, it only declares the pointer; the storage
// must be defined once, in a single source file.
#define TV_GL_DECLARE(name, upper) extern PFNGL##upper##PROC name;
// Expands to one declaration for each entry. The helper macro is dropped right after, while
// TV_GL_FUNCTIONS stays defined so that an including file can expand the same list with a macro of
// its own.
TV_GL_FUNCTIONS(TV_GL_DECLARE)
#undef TV_GL_DECLARE

/// Loads every entry point from the current context through `getProc`; false (naming the first
/// missing one in `missing`) when one is absent.
bool Load(void* (*getProc)(const char*), const char** missing);

}  // namespace tv::gl
