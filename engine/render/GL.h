/*
 * Declares the GL functions as pointers in engine::gl, generated from one list. The list macro
 * takes another macro X and applies it to each type and name, so it expands here to extern
 * declarations and in GL.cpp to the definitions and the loading. The pointers are null until Load
 * has filled them, so Load must succeed before IsSoftware or any drawing. With GL_GLES_PROTOTYPES
 * at 0 the ES header gives types and constants but no function declarations. SamplesFor is plain
 * arithmetic and needs none of this.
 */
#pragma once

// The OpenGL entry points the renderer uses: only what OpenGL ES 3.0 also offers, loaded at run time
// through the back-end's GetProcAddress (EGL or SDL), so nothing links against a GL library.
// Call as gl::DrawElements(...). Constants and types come from the ES 3.0 header.

#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

// To add a function, add one X line: declaration, definition and loading follow from it. The name
// goes without its gl, which Load puts back, so ActiveTexture is looked up as glActiveTexture. The
// type must be the header's pointer type for that same function, because Load casts whatever the
// loader returns and the compiler can't notice a mismatch. Each entry is required: one the context
// doesn't offer makes Load fail. The order of the lines only decides which missing function is
// reported.
#define CONTRAIL_GL_FUNCTIONS(X)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
    X(PFNGLATTACHSHADERPROC, AttachShader)                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                  \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
    X(PFNGLBUFFERDATAPROC, BufferData)                              \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
    X(PFNGLCLEARPROC, Clear)                                        \
    X(PFNGLCLEARCOLORPROC, ClearColor)                              \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                            \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
    X(PFNGLCREATESHADERPROC, CreateShader)                          \
    X(PFNGLCULLFACEPROC, CullFace)                                  \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)            \
    X(PFNGLDELETESHADERPROC, DeleteShader)                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                \
    X(PFNGLDISABLEPROC, Disable)                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)        \
    X(PFNGLENABLEPROC, Enable)                                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
    X(PFNGLFINISHPROC, Finish)                                      \
    X(PFNGLFLUSHPROC, Flush)                                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)    \
    X(PFNGLFRONTFACEPROC, FrontFace)                                \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                  \
    X(PFNGLGENTEXTURESPROC, GenTextures)                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
    X(PFNGLGETERRORPROC, GetError)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
    X(PFNGLGETSTRINGPROC, GetString)                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
    X(PFNGLREADPIXELSPROC, ReadPixels)                              \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                    \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)            \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLSCISSORPROC, Scissor)                                    \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
    X(PFNGLVIEWPORTPROC, Viewport)

namespace engine::gl {

// The header only declares the pointers, so that several files can include it; the one definition
// of each is in GL.cpp. They are shared by the whole program, so the last Load decides which GL
// library's functions get called.
#define CONTRAIL_GL_DECLARE(type, name) extern type name;
CONTRAIL_GL_FUNCTIONS(CONTRAIL_GL_DECLARE)
#undef CONTRAIL_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Fills every entry point; returns the name of the first one missing, or nullptr when all loaded.
const char* Load(ProcLoader loader);

// The current context draws on the CPU (Mesa's llvmpipe or softpipe), where multisampling costs
// about twice the frame.
bool IsSoftware();

// The multisampling a back-end asks for: samples as given, or for kDefaultSamples 4 on a GPU and
// none on a software GL.
constexpr int kDefaultSamples = -1;
// Only the sentinel -1 is replaced. An explicit 0 stays 0 and turns multisampling off even on a
// GPU, and an explicit 8 stays 8 on a software GL. The kind of GL is passed in, so this makes no
// GL call and works without a context.
inline int SamplesFor(int samples, bool software) {
    if (samples != kDefaultSamples) return samples;
    return software ? 0 : 4;
}

}  // namespace engine::gl
