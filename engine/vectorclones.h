#pragma once
// How the engine's vector loops are built.

// A block loop is built twice on x86-64 with glibc, for AVX2 and for the
// baseline SSE2, and the loader picks the one the processor runs (an ifunc);
// its arithmetic is on integers alone, so both give the same bytes.
// Elsewhere (WebAssembly among them) it is built once, for the target as it is.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__) && defined(__GLIBC__)
#define ORN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ORN_VECTOR_CLONES
#endif
#if defined(__GNUC__)
#define ORN_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define ORN_ALWAYS_INLINE inline
#endif
