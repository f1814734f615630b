// The precompiled headers of the GoogleTest tests are built with this
// (empty) file; the tests reuse them.
