// The page around the application (a WebAssembly build): the canvas sized to the viewport
// times the device pixel ratio, pointers as touches, the browser's back as the
// application's back key, an HTML input over the application's text field, and the loop
// on animation frames that sleeps while nothing moves.
//
// The application comes as two programs from the same sources: velmora-mt.js draws each
// frame in bands on threads, which needs memory shared with workers, and so a page that
// is cross-origin isolated (the service worker serves the site with the headers for it);
// velmora.js draws on the page's thread alone and runs anywhere. Both read one asset
// package, velmora.data.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const field = document.getElementById('field');
  const notice = document.getElementById('notice');
  let context = null;
  let size = pixelSize();   // the canvas's pixels, as last given to the application
  let resized = false;
  let started = false, ended = false;
  let frameRequested = false, wakeTimer = 0;
  let atBase = false;       // the history stands on our base entry (back was just pressed)
  let below = 0;            // entries of ours under the base that this document cannot reach
  let fieldShown = false;
  let frameCopy = null;     // the frame's pixels out of shared memory, kept between frames
  const program = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function' ? 'velmora-mt' : 'velmora';
  const fontsLoaded = new Set();
  const fingers = new Map();  // pointerId -> touch id

  function pixelSize() {
    const dpr = window.devicePixelRatio || 1;
    return {width: Math.max(1, Math.round(window.innerWidth * dpr)),
            height: Math.max(1, Math.round(window.innerHeight * dpr))};
  }
  // Canvas pixels per CSS pixel of the page.
  function pixelRatio() {
    const r = canvas.getBoundingClientRect();
    return r.width > 0 ? size.width / r.width : (window.devicePixelRatio || 1);
  }

  function showNotice(text, again) {
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice-button').style.display = again ? '' : 'none';
    notice.style.display = 'flex';
  }
  document.getElementById('notice-button').addEventListener('click', () => location.reload());

  // ---------------------------------------------------------------- the loop
  function wake() {
    if (!started || ended || frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(frame);
  }
  function frame() {
    frameRequested = false;
    if (wakeTimer) { clearTimeout(wakeTimer); wakeTimer = 0; }
    if (resized) {
      resized = false;
      size = pixelSize();
      Module._velmora_resize(size.width, size.height);
    }
    const next = Module._velmora_frame(performance.now());
    if (next === 0) wake();
    else if (next > 0) wakeTimer = setTimeout(() => { wakeTimer = 0; wake(); }, next);
  }

  // ---------------------------------------------------------------- what the host calls
  const host = {
    pixelSize: () => size,
    // The frame's pixels, of which only `changed` (x, y, w, h) differs from the frame before.
    present(pixels, width, height, changed = {x: 0, y: 0, w: width, h: height}) {
      let {x, y, w, h} = changed;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;  // which clears it: all of the frame goes in
        canvas.height = height;
        context = null;
        ({x, y, w, h} = {x: 0, y: 0, w: width, h: height});
      }
      if (!context) context = canvas.getContext('2d', {alpha: false});
      if (pixels.buffer instanceof ArrayBuffer) {
        // A view of the heap, no copy; only the rectangle is put.
        context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
      } else {
        // An ImageData never stands on shared memory: the frame is copied into pixels of
        // its own, made again only when the size changes, and only the rectangle's rows.
        if (!frameCopy || frameCopy.width !== width || frameCopy.height !== height) {
          frameCopy = new ImageData(width, height);
          ({x, y, w, h} = {x: 0, y: 0, w: width, h: height});
        }
        const stride = width * 4;
        if (x === 0 && w === width) {
          frameCopy.data.set(pixels.subarray(y * stride, (y + h) * stride), y * stride);
        } else {
          for (let row = y; row < y + h; ++row) {
            frameCopy.data.set(pixels.subarray(row * stride + x * 4, row * stride + (x + w) * 4), row * stride + x * 4);
          }
        }
        context.putImageData(frameCopy, 0, 0, x, y, w, h);
      }
      if (velmora.firstFrameAt === null) {
        velmora.firstFrameAt = performance.now();
        resolveReady();
      }
      semanticsSoon();
    },
    openUrl(url) {
      velmora.opened.push(url);
      if (/^mailto:/i.test(url)) {
        window.location.href = url;  // the phone's mail application takes it
      } else {
        window.open(url, '_blank', 'noopener,noreferrer');  // with noopener there is no window to check
      }
      return true;
    },
    // Plain text on the clipboard. The asynchronous Clipboard API where the page may use
    // it; otherwise the older copy of a selected text, which answers at once.
    copyText(text) {
      velmora.copied.push(text);
      if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
        navigator.clipboard.writeText(text).catch(() => {});
        return true;
      }
      const area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      let done = false;
      try { done = document.execCommand('copy'); } catch (e) { done = false; }
      area.remove();
      return done;
    },
    canShare() {
      return typeof navigator.share === 'function';
    },
    // The phone's share sheet. Its answer comes later and is not waited for: a sheet the
    // user dismisses is no failure.
    share(title, text) {
      if (typeof navigator.share !== 'function') return false;
      velmora.shared.push({title, text});
      try {
        navigator.share({title, text}).catch(() => {});
      } catch (e) {
        return false;
      }
      return true;
    },
    showField(p) {
      const ratio = pixelRatio();
      loadFont(p.font);
      const s = field.style;
      s.left = p.x / ratio + 'px';
      s.top = p.y / ratio + 'px';
      s.width = p.w / ratio + 'px';
      s.height = p.h / ratio + 'px';
      s.padding = '0 ' + p.pad / ratio + 'px';
      s.font = p.fontPx / ratio + 'px "' + p.font + '", sans-serif';
      s.color = p.color;
      s.background = p.background;
      if (field.value !== p.text) field.value = p.text;
      if (!fieldShown) {
        fieldShown = true;
        s.display = 'block';
        field.focus({preventScroll: true});  // the phone's keyboard opens
      }
    },
    hideField() {
      if (!fieldShown) return;
      fieldShown = false;
      field.style.display = 'none';
      field.blur();
    },
    // A document could not be stored: the user is told why, once a visit.
    storageRefused(error) {
      tellStorage(storageAtStart || (error && error.name === 'QuotaExceededError' ? 'full' : 'blocked'));
    },
    ended() {
      // The application ended itself (its exit was confirmed, or its terms declined):
      // leave the page as the phone's back would. With no page before it, say so.
      ended = true;
      host.hideField();
      showNotice('Velmora is closed.', true);
      history.go((atBase ? -1 : -2) - below);
    },
  };

  // The application's text field uses the shipped fonts: the input uses them too.
  function loadFont(name) {
    if (!name || fontsLoaded.has(name)) return;
    fontsLoaded.add(name);
    try {
      const bytes = Module.FS.readFile('/assets/fonts/' + name + '.otf');
      new FontFace(name, bytes).load().then((face) => document.fonts.add(face), () => {});
    } catch (e) { /* the input keeps the browser's font */ }
  }

  // ---------------------------------------------------------------- for tests
  let resolveReady;
  const velmora = window.velmora = {
    ready: new Promise((resolve) => { resolveReady = resolve; }),
    program,             // the program running: 'velmora-mt' (threads) or 'velmora'
    firstFrameAt: null,  // performance.now() when the first frame was shown
    opened: [],          // addresses handed to the browser (mail, pages), in order
    copied: [],          // texts put on the clipboard, in order
    shared: [],          // {title, text} handed to the share sheet, in order
    dump: () => Module.UTF8ToString(Module._velmora_dump()),
    // A content point in CSS pixels of the page.
    toClient(x, y) {
      const r = canvas.getBoundingClientRect(), ratio = pixelRatio();
      return {x: r.left + Module._velmora_to_pixel_x(x) / ratio, y: r.top + Module._velmora_to_pixel_y(y) / ratio};
    },
    // The visible part of the content area, in content units.
    visibleArea() {
      const at = Module._velmora_visible_area() / 8;
      return {x: Module.HEAPF64[at], y: Module.HEAPF64[at + 1], width: Module.HEAPF64[at + 2],
              height: Module.HEAPF64[at + 3]};
    },
    framesDrawn: () => Module._velmora_frames_drawn(),
    // Something on the screen is still moving (a transition, a glide).
    animating: () => Module._velmora_animating() !== 0,
    // Runs a driver script on a fresh application with a virtual clock and fresh documents.
    runScript(text) {
      return velmora.allPictures().then(() => new Promise((resolve) => setTimeout(() => {
        const length = Module.lengthBytesUTF8(text) + 1, pointer = Module._malloc(length);
        Module.stringToUTF8(text, pointer, length);
        const answer = Module.UTF8ToString(Module._velmora_run_script(pointer));
        Module._free(pointer);
        resolve(JSON.parse(answer));
      })));
    },
  };

  // ---------------------------------------------------------------- the accessible layer
  // What the canvas shows, as elements over it (the stage says what is a button, a list's
  // row or a text, and where a tap reaches it): a screen reader reads them, Tab moves
  // through them, and activating one taps the app where it shows.
  const semantics = document.getElementById('semantics');
  const announce = document.getElementById('announce');
  let semanticsTimer = 0, semanticsShown = '', announced = '';
  function semanticsSoon() {
    clearTimeout(semanticsTimer);
    semanticsTimer = setTimeout(updateSemantics, 120);  // once the screen has settled a moment
  }
  function tapContent(x, y) {
    if (!started || ended) return;
    Module._velmora_tap(x, y);
    wake();
    semanticsSoon();
  }
  function place(element, part) {
    const a = velmora.toClient(part.x, part.y), b = velmora.toClient(part.x + part.w, part.y + part.h);
    const s = element.style;
    s.left = a.x + 'px';
    s.top = a.y + 'px';
    s.width = Math.max(1, b.x - a.x) + 'px';
    s.height = Math.max(1, b.y - a.y) + 'px';
  }
  function button(part) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = part.name;
    b.dataset.at = (part.x + part.w / 2) + ',' + (part.y + part.h / 2);  // its middle on the screen, content units
    b.addEventListener('click', () => activatePart(b, part));
    return b;
  }
  // A control activated while the wheel still holds the list: the tap waits for the wheel to
  // let go, and then goes to where that control shows by then (the list has moved under it).
  function activatePart(element, part) {
    if (wheelFinger) {
      wheelFinger.pending = partKey(element);
      return;
    }
    tapContent(part.tx, part.ty);
  }
  // A number field: a text field holding the value it shows, named by its label. The app's
  // keypad edits it: activating it (a click, Enter or Space) opens the keypad as a tap
  // does, and nothing is typed into the element itself.
  function numberField(part) {
    const f = document.createElement('input');
    f.type = 'text';
    f.inputMode = 'none';  // no phone keyboard over the app's own keypad
    f.autocomplete = 'off';
    f.value = part.name;
    f.dataset.at = (part.x + part.w / 2) + ',' + (part.y + part.h / 2);
    f.addEventListener('beforeinput', (e) => e.preventDefault());
    f.addEventListener('click', () => activatePart(f, part));
    f.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' && e.key !== ' ') return;
      e.preventDefault();
      e.stopPropagation();  // this Enter opened the keypad: it is not also the keypad's Done
      activatePart(f, part);
    });
    return f;
  }
  // What a focused element of the layer stands for, to find it again once the layer is
  // made anew.
  const partKey = (e) => (e instanceof HTMLInputElement ? 'number:' + (e.getAttribute('aria-label') || '')
    : 'button:' + e.textContent);
  function updateSemantics() {
    if (!started || ended) return;
    const json = Module.UTF8ToString(Module._velmora_semantics());
    if (json === semanticsShown) return;
    semanticsShown = json;
    const parts = JSON.parse(json);
    const focused = semantics.contains(document.activeElement) ? partKey(document.activeElement) : null;
    const focusedAt = focused !== null ? (document.activeElement.dataset.at || '').split(',').map(Number) : null;
    semantics.textContent = '';
    // An alert in front: what shows is its dialog (what is behind is covered and left out).
    const alerting = /^flag \w*Alert_Active true$/m.test(velmora.dump());
    let into = semantics;
    if (alerting) {
      into = document.createElement('div');
      into.setAttribute('role', 'alertdialog');
      into.setAttribute('aria-modal', 'true');
      semantics.appendChild(into);
    }
    // A short text just above a control is its label: the control is named by both, is
    // read right after it, and a help button beside it says whose help it is. A row can
    // hold labels side by side (a form turned on its side), each over its own control.
    let list = null, item = null, itemPart = null, headed = false, labels = [], labelled = null;
    const labelFor = (p) => labels.filter(({part: l}) => p.y >= l.y + l.h - 2 && p.y - (l.y + l.h) < 30 &&
                                                         p.x < l.x + l.w && p.x + p.w > l.x)
      .sort((a, b) => b.part.y - a.part.y)[0];
    const after = (label, element) => {
      label.last.after(element);
      label.last = element;
    };
    for (const part of parts) {
      labels = labels.filter(({part: l}) => part.y - (l.y + l.h) < 30);  // too far above to label anything now
      if (part.role !== 'listitem') list = null;
      if (part.role === 'listitem') {
        if (!list) {
          list = document.createElement('div');
          list.setAttribute('role', 'list');
          into.appendChild(list);
          item = null;
        }
        labels = [];
        // What one row shows (its name, its star) is one item: the parts that share its line.
        const row = item && itemPart;
        const middle = part.y + part.h / 2;
        if (row && middle > row.y && middle < row.y + row.h) {
          const b = button(part);
          place(b, part);
          b.style.left = (parseFloat(b.style.left) - parseFloat(item.style.left)) + 'px';
          b.style.top = (parseFloat(b.style.top) - parseFloat(item.style.top)) + 'px';
          item.appendChild(b);
          continue;
        }
        item = document.createElement('div');
        item.setAttribute('role', 'listitem');
        itemPart = part;
        item.appendChild(button(part));
        place(item, part);
        list.appendChild(item);
      } else if (part.role === 'number' || part.role === 'button') {
        const number = part.role === 'number';
        const control = number ? numberField(part) : button(part);
        place(control, part);
        const label = part.icon ? null : labelFor(part);
        if (label) {
          control.setAttribute('aria-label', number ? label.part.name : label.part.name + ': ' + part.name);
          labels = labels.filter((l) => l !== label);
          labelled = label;
          after(label, control);
        } else if (labelled && /Help$/.test(part.name) && Math.abs(part.y - labelled.part.y) < 40) {
          control.setAttribute('aria-label', part.name + ' for ' + labelled.part.name);
          after(labelled, control);
          labelled = null;
        } else {
          into.appendChild(control);
          labelled = null;
        }
      } else if (part.role === 'heading') {
        // A group's heading in a list: the rows below it are a list of their own.
        const h = document.createElement('h2');
        h.textContent = part.name;
        place(h, part);
        into.appendChild(h);
      } else {
        // The screen's (or the window's) title, its first text, is its heading.
        const heading = !headed && part.name.length <= 60 && !part.name.includes('\n');
        const t = document.createElement(heading ? 'h1' : 'p');
        headed = true;
        t.textContent = part.name;
        place(t, part);
        into.appendChild(t);
        if (heading && alerting) into.setAttribute('aria-label', part.name);
        if (part.name.length <= 60) labels.push({part, last: t});
      }
    }
    if (focused !== null) {
      // The same control again, the nearest of that name; else the one that took its place
      // (a star now named the other way round).
      const distance = (b) => {
        const [x, y] = (b.dataset.at || '').split(',').map(Number);
        return Math.hypot(x - focusedAt[0], y - focusedAt[1]);
      };
      const all = [...semantics.querySelectorAll('button, input')];
      const same = all.filter((b) => partKey(b) === focused).sort((a, b) => distance(a) - distance(b));
      const there = all.filter((b) => distance(b) < 4).sort((a, b) => distance(a) - distance(b));
      const again = same[0] || there[0];
      if (again) again.focus({preventScroll: true});
    }
    // A result, once it shows, is read out: its answer, shown above the working, first.
    const at = parts.findIndex((p) => /(^|\n\n)Results: /.test(p.name));
    const before = at > 0 ? parts[at - 1] : null;
    const answer = before && before.role === 'text' && !/Results$/.test(before.name)
      ? before.name + '\n\n' : '';
    const reading = at >= 0 ? answer + parts[at].name : '';
    if (reading && reading !== announced) announce.textContent = reading;
    announced = reading;
  }
  velmora.semantics = () => { updateSemantics(); return JSON.parse(semanticsShown || '[]'); };

  // ---------------------------------------------------------------- keys and the wheel
  // The app's flags, as the screen's dump gives them.
  function flag(name) {
    return new RegExp('^flag ' + name + ' true$', 'm').test(velmora.dump());
  }
  function partNamed(name) {
    const parts = JSON.parse(Module.UTF8ToString(Module._velmora_semantics()));
    for (let i = parts.length - 1; i >= 0; --i) if (parts[i].name === name && parts[i].role !== 'text') return parts[i];
    return null;
  }
  function tapPart(name) {
    const part = partNamed(name);
    if (part) tapContent(part.tx, part.ty);
    return part !== null;
  }
  function answerNo(tries) {
    if (!started || ended || !flag('Exit_Alert_Active')) return;
    if ((Module._velmora_animating() || !partNamed('No')) && tries > 0) {
      setTimeout(() => answerNo(tries - 1), 50);
      return;
    }
    tapPart('No');
  }
  // Keys of the app's own keypad, while it is open.
  const keypad = {Backspace: 'Delete', Delete: 'Delete', Enter: 'Done', ',': '.'};
  function keyDown(e) {
    if (!started || ended || e.ctrlKey || e.metaKey || e.altKey) return false;
    if (e.key === 'Escape') {
      // On the question whether to close the app, Escape is its No (once the question has
      // settled, as a tap would need).
      if (!flag('Exit_Alert_Active')) back();
      else answerNo(40);
      return true;
    }
    if (flag('Keyboard_Active')) {
      const key = /^[0-9.]$/.test(e.key) ? e.key : keypad[e.key];
      if (key) return tapPart(key);
    }
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      const all = [...semantics.querySelectorAll('button, input')];
      if (!all.length) return false;
      const down = e.key === 'ArrowDown';
      const at = all.indexOf(document.activeElement);
      // In a list, row by row, keeping to the same place in the row (the name, the star).
      const item = at < 0 ? null : document.activeElement.closest('[role=listitem]');
      const rows = item ? [...item.parentElement.children] : [];
      const row = rows.indexOf(item);
      if (item && row + (down ? 1 : -1) >= 0 && row + (down ? 1 : -1) < rows.length) {
        const inRow = [...item.querySelectorAll('button')].indexOf(document.activeElement);
        const next = [...rows[row + (down ? 1 : -1)].querySelectorAll('button')];
        next[Math.min(inRow, next.length - 1)].focus({preventScroll: true});
        return true;
      }
      // Past a list's end, on from its row's last control (or before its first).
      const inRow = item ? [...item.querySelectorAll('button')] : [document.activeElement];
      const from = at < 0 ? -1 : all.indexOf(inRow[down ? inRow.length - 1 : 0]);
      const next = from < 0 ? 0 : Math.max(0, Math.min(all.length - 1, from + (down ? 1 : -1)));
      all[next].focus({preventScroll: true});
      return true;
    }
    if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      // Along a list's row: from its name to its star and back.
      const item = semantics.contains(document.activeElement) && document.activeElement.closest('[role=listitem]');
      if (!item) return false;
      const inRow = [...item.querySelectorAll('button')];
      const next = inRow[inRow.indexOf(document.activeElement) + (e.key === 'ArrowRight' ? 1 : -1)];
      if (next) next.focus({preventScroll: true});
      return true;
    }
    return false;
  }
  // The wheel drags what is under the pointer, as a finger would, and lets go without a fling.
  let wheelFinger = null;
  canvas.addEventListener('wheel', (e) => {
    if (!started || ended) return;
    e.preventDefault();
    const r = canvas.getBoundingClientRect();
    const ratio = size.width / r.width;
    const dy = (e.deltaMode === 1 ? e.deltaY * 16 : e.deltaMode === 2 ? e.deltaY * r.height : e.deltaY) * ratio;
    if (!wheelFinger) {
      wheelFinger = {x: (e.clientX - r.left) * ratio, y: (e.clientY - r.top) * ratio, timer: 0, lift: 0};
      Module._velmora_touch(0, 91, wheelFinger.x, wheelFinger.y);
    }
    const finger = wheelFinger;
    finger.y -= dy;
    Module._velmora_touch(1, 91, finger.x, finger.y);
    // A turn while the finger is held still before lifting keeps it down.
    clearTimeout(finger.timer);
    clearTimeout(finger.lift);
    finger.timer = setTimeout(() => {
      // Held still a moment before lifting: the drag ends where it is.
      Module._velmora_touch(1, 91, finger.x, finger.y);
      finger.lift = setTimeout(() => {
        Module._velmora_touch(2, 91, finger.x, finger.y);
        const pending = finger.pending;
        wheelFinger = null;
        wake();
        if (pending === undefined) return semanticsSoon();
        // The layer made anew where the list now stands, its focus kept on the same control.
        updateSemantics();
        const now = document.activeElement;
        if (semantics.contains(now) && partKey(now) === pending) now.click();
      }, 150);
    }, 120);
    wake();
  }, {passive: false});

  // ---------------------------------------------------------------- input
  function touch(phase, id, e) {
    const r = canvas.getBoundingClientRect();
    const px = (e.clientX - r.left) * size.width / r.width, py = (e.clientY - r.top) * size.height / r.height;
    Module._velmora_touch(phase, id, px, py);
    wake();
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (!started || ended || (e.pointerType === 'mouse' && e.button !== 0)) return;
    e.preventDefault();  // no focus change, no text selection, no emulated mouse events
    let id = 0;
    const used = new Set(fingers.values());
    while (used.has(id)) ++id;
    fingers.set(e.pointerId, id);
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* synthetic pointers */ }
    touch(0, id, e);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!fingers.has(e.pointerId)) return;
    touch(1, fingers.get(e.pointerId), e);
  });
  function lift(phase) {
    return (e) => {
      if (!fingers.has(e.pointerId)) return;
      const id = fingers.get(e.pointerId);
      fingers.delete(e.pointerId);
      touch(phase, id, e);
    };
  }
  canvas.addEventListener('pointerup', lift(2));
  canvas.addEventListener('pointercancel', lift(3));
  canvas.addEventListener('lostpointercapture', lift(3));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  field.addEventListener('input', () => {
    const length = Module.lengthBytesUTF8(field.value) + 1, pointer = Module._malloc(length);
    Module.stringToUTF8(field.value, pointer, length);
    Module._velmora_field_text(pointer);
    Module._free(pointer);
    wake();
  });
  field.addEventListener('keydown', (e) => {
    e.stopPropagation();
    if (e.key === 'Enter' && !e.isComposing) {
      e.preventDefault();
      Module._velmora_field_submit();
      wake();
    }
  });

  window.addEventListener('resize', () => { resized = true; wake(); semanticsSoon(); });
  // Another tab wrote a document: the program has heard of it (web_library.js), and what
  // it shows may change.
  window.addEventListener('storage', () => { wake(); semanticsSoon(); });

  // The back key: Android's back button and the browser's back step off a guard entry
  // of the history, and the application decides what back means. Escape does the same
  // on a computer.
  function back() {
    if (!started || ended) return;
    Module._velmora_back();
    wake();
  }
  window.addEventListener('popstate', (e) => {
    if (!started || ended) return;
    if (e.state && e.state.velmora === 'top') return;  // forward again onto the guard
    atBase = true;
    back();
    if (!ended) {
      history.pushState({velmora: 'top', below}, '');
      atBase = false;
    }
  });
  window.addEventListener('keydown', (e) => {
    if (keyDown(e)) e.preventDefault();
  });
  function guardHistory() {
    const state = history.state || {};
    if (state.velmora === 'top') {  // a reload: the guard is in place
      below = state.below || 0;
      return;
    }
    // A reload that first makes the page cross-origin isolated (the service worker now
    // serves it) opens it in a new browsing context group: the browser drops the entry's
    // state, and our entries before it belong to the old document, which back would load
    // anew. This entry becomes the base of a new guard, and leaving skips the old one.
    const navigation = performance.getEntriesByType('navigation')[0];
    if (state.velmora === 'base') below = state.below || 0;
    else below = navigation && navigation.type === 'reload' ? 1 : 0;
    if (state.velmora !== 'base') history.replaceState({velmora: 'base', below}, '');
    history.pushState({velmora: 'top', below}, '');
  }

  // ---------------------------------------------------------------- start
  // The build names every file of this version after its content, and gives each one's
  // size here (scripts/web-site.mjs): a file that arrives with another size is of no
  // version this page can run.
  const build = document.currentScript.dataset;
  document.documentElement.classList.add('running');  // the page's script is here
  const version = build.version;
  const files = JSON.parse(build.files);        // known name -> [name on the site, size]
  const variants = JSON.parse(build.variants);  // "1", "2", "4" -> the sheets' pictures of that size
  const fetched = new Map();  // site name -> a copy of the response, for the offline cache
  const variantsWritten = new Set();

  class Mismatch extends Error {}
  function get(known) {
    const [name, bytes] = files[known];
    return fetch(name).then((response) => {
      if (!response.ok) throw new Mismatch(name + ': ' + response.status);
      fetched.set(name, response.clone());
      return response.arrayBuffer();
    }).then((buffer) => {
      if (buffer.byteLength !== bytes) throw new Mismatch(name + ': ' + buffer.byteLength + ' bytes, not ' + bytes);
      return buffer;
    });
  }

  // The image sheets' size the canvas draws at this many pixels (as the stage works it out:
  // the 320 x 480 content scaled to fit), and the larger ones only when asked.
  function variantFor(pixels) {
    const landscape = pixels.width > pixels.height;
    const scale = Math.min(pixels.width / (landscape ? 480 : 320), pixels.height / (landscape ? 320 : 480));
    return scale >= 3 ? 4 : scale >= 1.5 ? 2 : 1;
  }
  const variant = variantFor(size);
  function getVariant(which) {
    return Promise.all(variants[which].map((known) => get(known).then((buffer) => [known, buffer])));
  }
  function writeVariant(which, pictures) {
    if (variantsWritten.has(which)) return;
    variantsWritten.add(which);
    Module.FS.mkdirTree('/assets/images');
    for (const [known, buffer] of pictures) Module.FS.writeFile('/assets/' + known, new Uint8Array(buffer));
  }

  function couldNotStart(error) {
    if (ended) return;
    ended = true;
    console.warn('Velmora could not start:', error);
    showNotice(error instanceof Mismatch
      ? 'Velmora could not start: its files did not arrive whole, perhaps because a new version was being ' +
        'published. Open it again to load one version whole.'
      : 'Velmora could not start in this browser.', true);
  }

  const threaded = program === 'velmora-mt';
  const blob = (buffer) => URL.createObjectURL(new Blob([buffer], {type: 'text/javascript'}));
  const loading = Promise.all([get(program + '.js'), get('velmora.data'),
                               get(program + '.wasm').then((buffer) => WebAssembly.compile(buffer)),
                               threaded ? get('velmora-mt.worker.js') : null, getVariant(variant)]);
  loading.then(([code, data, compiled, worker, pictures]) => {
    // The program's helpers (its workers) start from the script and the compiled program
    // the page already has, never fetching either again.
    const workerUrl = worker ? blob(worker) : null;
    window.Module = {
      canvas: canvas,
      host: host,
      print: (text) => console.log(text),
      // The canvas waits on the page's thread for its bands, briefly and by design.
      printErr: (text) => { if (!/^Blocking on the main thread/.test(text)) console.warn(text); },
      locateFile: (file) => (file.endsWith('.worker.js') ? workerUrl : file),
      mainScriptUrlOrBlob: threaded ? new Blob([code], {type: 'text/javascript'}) : undefined,
      getPreloadedPackage: () => data,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), couldNotStart);
        return {};
      },
      onAbort: (what) => couldNotStart(what),
      preRun: [() => writeVariant(variant, pictures)],
      postRun: [() => {
        started = true;
        guardHistory();
        wake();
      }],
    };
    const script = document.createElement('script');
    script.src = blob(code);
    script.onerror = () => couldNotStart('the program did not load');
    document.body.appendChild(script);
  }, couldNotStart);

  // Scripts run on a fresh application of their own (velmora.runScript) drawing at their own
  // size: every size of the pictures that can be fetched is there for them (with no network,
  // the ones this page draws).
  velmora.allPictures = () => Promise.all(['1', '2', '4'].filter((which) => !variantsWritten.has(which))
    .map((which) => getVariant(which).then((pictures) => writeVariant(which, pictures), () => {})));
  velmora.version = version;
  velmora.variant = variant;

  // ---------------------------------------------------------------- what the page says
  const tell = document.getElementById('tell');
  let tellTimer = 0, tellAction = null, tellWaits = false;
  const waiting = [];  // said while something that asks for an answer is showing
  function say(text, {action = null, label = '', close = false, closeLabel = 'Later', forMs = 0} = {}) {
    if (tellWaits) {
      waiting.push([text, {action, label, close, closeLabel, forMs}]);
      return;
    }
    document.getElementById('tell-text').textContent = text;
    const button = document.getElementById('tell-action');
    button.textContent = label;
    button.style.display = action ? '' : 'none';
    tellAction = action;
    const closing = document.getElementById('tell-close');
    closing.textContent = closeLabel;
    closing.style.display = close ? '' : 'none';
    tellWaits = Boolean(action || close);
    tell.style.display = 'flex';
    clearTimeout(tellTimer);
    if (forMs) tellTimer = setTimeout(hush, forMs);
  }
  function hush() {
    tell.style.display = 'none';
    tellAction = null;
    tellWaits = false;
    if (waiting.length) say(...waiting.shift());
  }
  document.getElementById('tell-action').addEventListener('click', () => { if (tellAction) tellAction(); });
  document.getElementById('tell-close').addEventListener('click', hush);
  velmora.told = [];  // what the page said, in order (for tests)
  const sayOnce = (text, options) => { velmora.told.push(text); say(text, options); };

  // ---------------------------------------------------------------- offline, and new versions
  // Once the first frame is out: the files this page ran go into this version's cache, the
  // service worker is registered, and once the page is idle the other program (which a
  // reload under the worker may run) is fetched too.
  const idle = () => new Promise((resolve) => (self.requestIdleCallback ? requestIdleCallback(resolve, {timeout: 5000})
                                                                        : setTimeout(resolve, 1000)));
  const offlineFiles = () => ['page.js', 'velmora.js', 'velmora.wasm', 'velmora.data', 'velmora-mt.js',
                              'velmora-mt.wasm', 'velmora-mt.worker.js', ...variants[variant]].map((known) => files[known][0]);
  let restarting = false;

  async function keepOffline() {
    // Keep the documents when the phone runs short of space.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    if (!('serviceWorker' in navigator) || location.protocol === 'file:' || !self.caches) return;
    const cache = await caches.open('velmora-' + version);
    for (const [name, response] of fetched) await cache.put(name, response);
    fetched.clear();
    // This script came with the page: the browser's own cache has it (its name is its content).
    await cache.add(new Request(files['page.js'][0], {cache: 'force-cache'}));
    const wasControlled = navigator.serviceWorker.controller !== null;
    velmora.registeredAt = performance.now();
    const registration = await navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'});
    watchForVersions(registration, wasControlled);
    await idle();
    for (const name of offlineFiles()) {
      if (await cache.match(name)) continue;
      const response = await fetch(name);
      if (!response.ok) return;  // a newer version is being published: its worker will fill its own cache
      await cache.put(name, response);
    }
    await navigator.serviceWorker.ready;
    if (!(await caches.has('velmora-' + version))) return;
    for (const name of [...offlineFiles(), './']) if (!(await cache.match(name))) return;
    let toldBefore = false;
    try { toldBefore = localStorage.getItem('velmora-offline-told') === '1'; } catch (e) { /* storage refused */ }
    if (toldBefore) return;
    try { localStorage.setItem('velmora-offline-told', '1'); } catch (e) { /* told again next time */ }
    sayOnce('Velmora is ready to work offline.', {forMs: 6000});
  }

  // A new version is looked for at start and every hour while the page is open (and when
  // an installed app comes back to the front after an hour away). One that has installed
  // waits until the user restarts into it: the page reloads only from its own event, when
  // no save is under way (a save is written whole within the tap that asked for it).
  function watchForVersions(registration, wasControlled) {
    let lastCheck = Date.now();
    const check = () => { lastCheck = Date.now(); registration.update().catch(() => {}); };
    if (wasControlled) check();
    setInterval(check, 3600 * 1000);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && Date.now() - lastCheck >= 3600 * 1000) check();
    });
    const offer = () => {
      if (!registration.waiting || !navigator.serviceWorker.controller || restarting) return;
      sayOnce('A new version of Velmora is ready.', {action: restart, label: 'Restart now', close: true});
    };
    const restart = () => {
      const waiting = registration.waiting;
      if (!waiting) return;
      restarting = true;
      hush();
      waiting.postMessage('take-over');
    };
    navigator.serviceWorker.addEventListener('controllerchange', () => { if (restarting) location.reload(); });
    registration.addEventListener('updatefound', () => {
      const installing = registration.installing;
      if (installing) installing.addEventListener('statechange', () => { if (installing.state === 'installed') offer(); });
    });
    offer();
  }

  // ---------------------------------------------------------------- storage refused
  // The app goes on without storage for the visit (what it saves or sets lasts until the
  // page closes); the user learns why, once, and how to keep a result all the same.
  function storageState() {
    let store;
    try {
      store = window.localStorage;
      if (!store) return 'blocked';
    } catch (e) {
      return 'blocked';  // site data blocked for this site
    }
    try {
      store.setItem('velmora-probe', '1');
      store.removeItem('velmora-probe');
      return null;
    } catch (e) {
      let empty = true;
      try { empty = store.length === 0; } catch (e2) { /* as empty */ }
      return empty ? 'private' : 'full';  // no room given at all, or the room given is used up
    }
  }
  const storageTexts = {
    blocked: 'This browser does not let Velmora keep anything (site data is blocked for this site)',
    private: 'This browser gives Velmora no room to keep anything (a private window, or no storage allowed)',
    full: 'This browser\'s storage for Velmora is full',
  };
  let storageTold = false;
  function tellStorage(kind) {
    if (storageTold) return;
    storageTold = true;
    velmora.storage = kind;
    const lasts = kind === 'full' ? ': nothing more can be saved until room is made.'
                                  : ': what you save or set lasts only until this page is closed.';
    sayOnce(storageTexts[kind] + lasts + ' To keep a result, send it with Email.', {close: true, closeLabel: 'OK'});
  }
  const storageAtStart = storageState();

  velmora.ready.then(() => {
    if (storageAtStart) tellStorage(storageAtStart);
    keepOffline().catch((e) => console.warn('offline copy:', e));
  });
})();
