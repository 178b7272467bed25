// SDL's emscripten back ends call these runtime helpers from their inline JavaScript, where the
// linker cannot see them; emcc's own SDL port asks for them the same way.
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push('$autoResumeAudioContext', '$dynCall');
