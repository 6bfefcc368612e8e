// Starts the game in its page: checks that the browser can run it, turns the address's
// parameters into the game's command line, shows the download as it goes, keeps the preferences
// in IndexedDB, and starts the sound at the first touch (browsers refuse sound before one).
(function () {
  'use strict';

  const overlay = document.getElementById('overlay');
  const statusLine = document.getElementById('status');
  const fill = document.getElementById('fill');
  const canvas = document.getElementById('canvas');
  // What a test or a curious player can read: the first frame's time since navigation, whether
  // progress lasts, whether the game has ended.
  const page = (window.glimmerfield = { firstFrameMs: null, ended: null, errors: [] });

  function fail(text) {
    page.errors.push(text);
    console.error('glimmerfield: ' + text);
    overlay.classList.add('error');
    overlay.classList.remove('hidden');
    statusLine.textContent = text;
  }

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  // WebGL on a graphics card: a context the browser gives without a major performance caveat,
  // whose renderer is not one of the processor's emulators (Chromium's SwiftShader, Mesa's
  // llvmpipe), which the caveat does not always rule out.
  function hasFastWebGL() {
    try {
      const probe = document.createElement('canvas');
      const options = { failIfMajorPerformanceCaveat: true };
      const gl = probe.getContext('webgl2', options) || probe.getContext('webgl', options);
      if (!gl) {
        return false;
      }
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
      return !/swiftshader|llvmpipe|softpipe|software/i.test(name);
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run Glimmerfield: it has no WebAssembly. ' +
         'A current Chrome, Firefox, Safari or Edge has it.');
    return;
  }
  if (!hasWebGL()) {
    fail('This browser cannot run Glimmerfield: WebGL is turned off or missing. ' +
         'Turn on hardware acceleration in the browser settings, or try another browser.');
    return;
  }

  // The address's parameters are the command line: ?seed=77&level=12&ads=off&autoplay&runs=3.
  const parameters = {
    seed: 'seed', level: 'level', ads: 'ads', 'ad-latency': 'ad-latency', autoplay: 'autoplay',
    runs: 'autoplay-runs', 'autoplay-runs': 'autoplay-runs', mute: 'mute', frames: 'frames',
  };
  const args = [];
  // WebGL that the browser only emulates on the processor (no graphics card, or one it will not
  // use) draws slower than the game's own software drawing: 20 frames a second against 60 on two
  // cores. ?renderer=software or ?renderer=webgl chooses by hand.
  let renderer = hasFastWebGL() ? 'webgl' : 'software';
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (key === 'renderer') {
      if (value !== 'software' && value !== 'webgl') {
        fail('The address parameter "renderer" is software or webgl, not "' + value + '".');
        return;
      }
      renderer = value;
      continue;
    }
    const option = parameters[key];
    if (option === undefined) {
      fail('Unknown address parameter "' + key + '"; known are: ' +
           Object.keys(parameters).concat(['renderer']).join(', ') + '.');
      return;
    }
    args.push('--' + option);
    if (value !== '') {
      args.push(value);
    }
  }
  console.log('glimmerfield: drawing with ' + (renderer === 'software' ? 'software' : 'WebGL'));
  if (renderer === 'software') {
    args.push('--software-renderer');
  }
  const clamp = (v) => Math.max(64, Math.min(16384, Math.round(v)));
  args.push('--window', clamp(window.innerWidth) + 'x' + clamp(window.innerHeight));

  // The download: the program (fetched here, so its bytes can be counted) and the data file
  // (counted by the loader's status lines).
  const bytes = { wasm: 0, wasmTotal: 0, data: 0, dataTotal: 0 };
  function showProgress() {
    const done = bytes.wasm + bytes.data;
    const total = bytes.wasmTotal + bytes.dataTotal;
    const mb = (n) => (n / 1048576).toFixed(1);
    fill.style.width = total > 0 ? Math.min(100, (100 * done) / total) + '%' : '0';
    statusLine.textContent = total > 0 ? 'Loading ' + mb(done) + ' of ' + mb(total) + ' MB'
                                       : 'Loading ' + mb(done) + ' MB';
  }

  async function fetchCounted(url) {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) {
      throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    }
    bytes.wasmTotal = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      bytes.wasm = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        break;
      }
      parts.push(value);
      bytes.wasm += value.length;
      showProgress();
    }
    const whole = new Uint8Array(bytes.wasm);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole.buffer;
  }

  // Preferences: IndexedDB mounted at /prefs and read before the game starts; each save the
  // game makes is pushed back (BrowserStorage in the game), one push at a time.
  const storage = {
    kept: false,
    pushing: false,
    again: false,
    pushes: 0,
    push() {
      if (!storage.kept) {
        return;
      }
      if (storage.pushing) {
        storage.again = true;
        return;
      }
      storage.pushing = true;
      Module.FS.syncfs(false, (error) => {
        storage.pushing = false;
        if (error) {
          console.error('glimmerfield: the preferences could not be stored in the browser (' +
                        error + '); they last until the page closes');
        } else {
          storage.pushes += 1;
        }
        if (storage.again) {
          storage.again = false;
          storage.push();
        }
      });
    },
  };
  page.storage = storage;

  function loadStorage() {
    const FS = Module.FS;
    try {
      FS.mkdir('/prefs');
      FS.mount(Module.IDBFS, {}, '/prefs');
    } catch (error) {
      console.warn('glimmerfield: no lasting storage (' + error + '); progress lasts until the ' +
                   'page closes');
      return;
    }
    Module.addRunDependency('prefs');
    FS.syncfs(true, (error) => {
      if (error) {
        console.warn('glimmerfield: the stored preferences could not be read (' + error +
                     '); progress lasts until the page closes');
      } else {
        storage.kept = true;
      }
      Module.removeRunDependency('prefs');
    });
  }

  // Sound: the audio context SDL makes starts suspended until the player touches the page.
  const wakeEvents = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
  function wakeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) {
      return;
    }
    if (context.state === 'suspended') {
      context.resume();
    }
    if (context.state === 'running') {
      wakeEvents.forEach((type) => document.removeEventListener(type, wakeAudio, true));
    }
  }
  wakeEvents.forEach((type) => document.addEventListener(type, wakeAudio, true));

  // No page scroll, pinch zoom or long-press menu: every touch is the game's.
  document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', (event) => event.preventDefault());
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('dblclick', (event) => event.preventDefault());

  window.addEventListener('error', (event) => {
    if (!overlay.classList.contains('error')) {
      fail('The game stopped: ' + event.message);
    }
  });

  const Module = (window.Module = {
    canvas: canvas,
    arguments: args,
    glimmerfieldStorage: storage,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [loadStorage],
    setStatus: (text) => {
      // The loader's "Downloading data... (loaded/total)".
      const counted = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (counted) {
        bytes.data = Number(counted[1]);
        bytes.dataTotal = Number(counted[2]);
        showProgress();
      }
    },
    instantiateWasm: (imports, receive) => {
      fetchCounted('glimmerfield.wasm')
        .then((code) => WebAssembly.instantiate(code, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => fail('The game could not be loaded: ' + error));
      return {};
    },
    onFirstFrame: () => {
      page.firstFrameMs = performance.now();
      overlay.classList.add('hidden');
      canvas.focus();
    },
    onGameEnded: (status) => {
      page.ended = status;
      overlay.classList.remove('hidden');
      statusLine.textContent = 'The game has ended. Reload the page to play again.';
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  });

  showProgress();
  const script = document.createElement('script');
  script.src = 'glimmerfield.js';
  script.onerror = () => fail('The game could not be loaded: glimmerfield.js is missing.');
  document.body.appendChild(script);
})();
