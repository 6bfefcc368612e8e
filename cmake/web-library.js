// Pulls in the parts of emscripten's JavaScript library that SDL's inline JavaScript calls by
// name (the sound's start at the first touch, callbacks into the program), which the linker
// cannot see being used.
mergeInto(LibraryManager.library, {
  glimmerfield_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  glimmerfield_sdl_needs: function () {},
});
