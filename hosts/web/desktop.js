// The page's desktop, the window system of the web edition: a plain backdrop
// and on it a window for each form of the game, drawn in the style of a
// classic desktop (title bar with the icon, the caption and the title-bar
// boxes the form allows; a sizeable border), its client area a canvas that
// shows exactly the layer's pixels. Pointer, key and window events go to the
// program through its exported entry points (hosts/web/web_host.cpp); the program
// calls the functions below through its host. Only the page knows the
// scale: the layer works in game pixels, and the page shows each as `unit`
// CSS pixels (the backdrop's CSS zoom), frames and title bars included. With
// a mouse a game pixel is k whole device pixels, k the integer nearest to
// devicePixelRatio; on a touch screen the pixels are enlarged so that the
// board fills the screen (chooseScale). The page keeps every shown window
// inside the visible page (fit) and tells the program of such a move as a
// window manager would.
//
// This file is built into psohonba.js (--pre-js), so it shares the module's
// scope: Module, HEAPU8 and HEAPU32 are the module's own.
var Desktop = (function () {
  'use strict';

  // What the program and the page exchange, as the program tells it
  // (setup, before its first window): the frame and title bar around a
  // client area, the numbers of the window states and of the keys.
  let FRAME, NORMAL, MINIMIZED, MAXIMIZED, KEYS, OTHER_KEY;
  const BORDER = 4;
  const MIN_OUTER_WIDTH = 120, MIN_CLIENT_HEIGHT = 1;
  // A window dragged partly off the page keeps this much of its title bar
  // (besides its boxes) on the page, to be grabbed again.
  const KEEP_BAR = 48;
  const GLYPHS = {
    close: '<path d="M0 0h2v1h1v1h2v-1h1v-1h2v1h-1v1h-1v1h-1v1h1v1h1v1h1v1h-2v-1h-1v-1h-2v1h-1v1h-2v-1h1v-1h1v-1h1v-1h-1v-1h-1v-1h-1z"/>',
    minimize: '<path d="M1 6h6v2h-6z"/>',
    maximize: '<path d="M0 0h9v2h-8v5h7v-5h1v7h-9z"/>',
    restore: '<path d="M2 0h6v5h-1v-3h-5zM0 3h6v5h-6zM1 5v2h4v-2z"/>',
  };

  const query = new URLSearchParams(location.search);
  const wins = new Map();  // id -> window
  let desktop = null, tray = null, iconUrl = null, active = null, zTop = 1;
  let cursor = 'default';
  let firstFrameSeen = false;
  // The scale: CSS pixels per game pixel (unit), canvas pixels per game pixel
  // (backing), and the outer size of the window that a touch screen fits.
  let unit = 1, backing = 1, fitSize = null;
  const scaleInfo = { mode: 'k', k: 1, f: null, unit: 1, backing: 1, coarse: false, dpr: 0 };
  const errors = [];  // messages waiting for the message box
  let box = null;  // the message box shown, or null
  let endedPanel = null;

  function call(name, ...args) {
    const f = Module['_psohonba_' + name];
    if (f) f(...args);
  }

  function coarsePointer() {
    return matchMedia('(pointer: coarse)').matches;
  }

  // The visible page in CSS pixels.
  function pageSize() {
    return [window.innerWidth || document.documentElement.clientWidth,
      window.innerHeight || document.documentElement.clientHeight];
  }

  // With a mouse: k = the integer nearest to devicePixelRatio device pixels
  // per game pixel. On a touch screen: f = the largest size at which the
  // fitted window (the board) stands on the page whole; k = the largest
  // whole number of device pixels per game pixel within f, taken when it
  // gives at least three quarters of f, else f itself (nearest-neighbour
  // enlarging, each screen pixel still one game pixel's colour).
  function chooseScale() {
    const dpr = window.devicePixelRatio || 1;
    const coarse = coarsePointer();
    scaleInfo.coarse = coarse;
    scaleInfo.dpr = dpr;
    if (coarse && fitSize) {
      const [pw, ph] = pageSize();
      // On whole device pixels, so that the fitted window never spills over.
      const f = Math.floor(Math.min(pw / fitSize[0], ph / fitSize[1]) * dpr * 1024) / 1024 / dpr;
      const k = Math.floor(f * dpr + 1e-9);
      scaleInfo.f = f;
      if (k >= 1 && k / dpr >= 0.75 * f) {
        Object.assign(scaleInfo, { mode: 'k', k, unit: k / dpr, backing: k });
      } else {
        Object.assign(scaleInfo, { mode: 'f', k: null, unit: f, backing: Math.max(1, k) });
      }
    } else {
      const k = Math.max(1, Math.round(dpr));
      Object.assign(scaleInfo, { mode: 'k', k, f: null, unit: k / dpr, backing: k });
    }
    unit = scaleInfo.unit;
    backing = scaleInfo.backing;
  }

  // The visible page in game pixels.
  function gamePage() {
    const [pw, ph] = pageSize();
    return [Math.floor(pw / unit + 1e-6), Math.floor(ph / unit + 1e-6)];
  }

  // Takes the scale that the page now calls for: zoom, canvases, windows.
  function rescale() {
    chooseScale();
    const z = String(unit);
    if (backdrop().style.zoom !== z) backdrop().style.zoom = z;
    if (box) box.style.zoom = z;
    for (const win of wins.values()) {
      if (win.w && win.h) fitCanvas(win, win.w, win.h);
      if (!win.shown) continue;
      if (win.state === MAXIMIZED) {
        layout(win);
        reportClientSize(win);
      } else {
        fit(win);
      }
    }
  }

  function el(tag, cls, parent) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  }

  function glyph(name) {
    return '<svg width="9" height="9" viewBox="0 0 9 9" aria-hidden="true">' + GLYPHS[name] + '</svg>';
  }

  function backdrop() {
    if (!desktop) {
      desktop = document.getElementById('desktop') || el('div', '', document.body);
      desktop.id = 'desktop';
      tray = el('div', 'tray', desktop);
      desktop.addEventListener('pointerdown', (e) => {
        if (!e.isPrimary) return;
        // A press on the bare backdrop leaves no window of ours active.
        if (e.target === desktop) setActive(null);
      });
    }
    return desktop;
  }

  // --- Activation and stacking --------------------------------------------

  // The page decides which window is active, as a window manager would, and
  // tells the program at once; what it tells during one of the program's
  // own calls (a window shown or hidden) the program takes when that call
  // has ended.
  function setActive(win) {
    if (win && win.state === MINIMIZED) win = null;
    if (win) win.el.style.zIndex = String(++zTop);
    if (win === active) return;
    if (active) active.el.classList.remove('active');
    active = win;
    if (win) win.el.classList.add('active');
    call('activate', win ? win.id : 0);
  }

  function topmost() {
    let best = null;
    for (const w of wins.values())
      if (w.shown && w.state !== MINIMIZED && (!best || +w.el.style.zIndex > +best.el.style.zIndex)) best = w;
    return best;
  }

  // --- Windows -------------------------------------------------------------

  // The decoration is the program's (Form::decoration): whether the title
  // bar shows the icon and the close box, each of the minimise and maximise
  // boxes 'absent', 'disabled' or 'enabled', and whether the border resizes.
  function create(id, caption, decoration) {
    const deco = JSON.parse(decoration);
    if (!wins.size) performance.mark('psohonba-first-window');
    const root = el('div', 'window form', backdrop());
    root.setAttribute('role', 'dialog');
    root.setAttribute('aria-label', caption);
    root.hidden = true;
    const bar = el('div', 'titlebar', root);
    // The icon stands for the system menu: a window without one shows the
    // caption alone.
    let icon = null;
    if (deco.icon) {
      icon = el('img', 'icon', bar);
      icon.alt = '';
      icon.draggable = false;
      if (iconUrl) icon.src = iconUrl;
    }
    const title = el('span', 'caption', bar);
    title.textContent = caption;
    const client = el('div', 'client', root);
    const canvas = el('canvas', '', client);
    canvas.style.cursor = cursor;
    const win = {
      id, el: root, bar, icon, title, client, canvas, ctx: canvas.getContext('2d', { alpha: false }),
      off: null, ctx1: null, sizeable: deco.sizeable, shown: false, state: NORMAL,
      left: 0, top: 0, width: 0, height: 0,  // outer corner, client size (normal state)
      w: 0, h: 0, scale: 0,  // the canvas: pixels of the layer, and the scale
      restore: null, trayButton: null,
    };
    const boxes = el('span', 'boxes', bar);
    if (deco.minimizeBox !== 'absent')
      titleBox(win, boxes, 'minimize', 'Minimalizovat', deco.minimizeBox === 'enabled', () => minimize(win));
    if (deco.maximizeBox !== 'absent')
      win.maxBox = titleBox(win, boxes, 'maximize', 'Maximalizovat', deco.maximizeBox === 'enabled',
                            () => (win.state === MAXIMIZED ? restore(win) : maximize(win)));
    if (deco.closeBox) titleBox(win, boxes, 'close', 'Zavřít', true, () => call('close', win.id));
    wins.set(id, win);
    wireWindow(win);
    wireCanvas(win);
  }

  function titleBox(win, parent, kind, label, enabled, action) {
    const b = el('span', 'box ' + kind, parent);
    b.setAttribute('role', 'button');
    b.setAttribute('aria-label', label);
    b.innerHTML = glyph(kind);
    if (!enabled) {
      b.classList.add('disabled');
      return b;
    }
    b.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !e.isPrimary || box) return;
      e.stopPropagation();
      setActive(win);
      b.setPointerCapture(e.pointerId);
      b.classList.add('pressed');
    });
    b.addEventListener('pointerup', (e) => {
      if (!b.classList.contains('pressed')) return;
      b.classList.remove('pressed');
      const r = b.getBoundingClientRect();
      if (e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom) action();
    });
    b.addEventListener('pointercancel', () => b.classList.remove('pressed'));
    return b;
  }

  // Places the window element for its state: the outer corner and client
  // size given (normal), the whole backdrop (maximised), or the tray.
  function layout(win) {
    const s = win.el.style;
    if (win.state === MAXIMIZED) {
      const [gw, gh] = gamePage();
      s.left = '0px';
      s.top = '0px';
      setClientSize(win, gw - FRAME.left - FRAME.right, gh - FRAME.top - FRAME.bottom);
    } else {
      s.left = win.left + 'px';
      s.top = win.top + 'px';
      setClientSize(win, win.width, win.height);
    }
    win.el.hidden = !win.shown || win.state === MINIMIZED;
    if (win.maxBox) {
      win.maxBox.innerHTML = glyph(win.state === MAXIMIZED ? 'restore' : 'maximize');
      win.maxBox.setAttribute('aria-label', win.state === MAXIMIZED ? 'Obnovit' : 'Maximalizovat');
    }
    updateTray(win);
  }

  // Keeps a shown window in its normal state wholly on the visible page: a
  // window that would stand partly outside is moved the least distance that
  // brings it in (its top-left corner first where it is larger than the
  // page). The program hears of the move as of a window manager's.
  function fit(win) {
    if (!win.shown || win.state !== NORMAL) return;
    const [gw, gh] = gamePage();
    const ow = win.width + FRAME.left + FRAME.right, oh = win.height + FRAME.top + FRAME.bottom;
    const left = Math.max(0, Math.min(win.left, gw - ow)), top = Math.max(0, Math.min(win.top, gh - oh));
    if (left === win.left && top === win.top) return;
    place(win, left, top);
    call('moved', win.id, left, top);
  }

  function setClientSize(win, w, h) {
    win.el.style.width = w + FRAME.left + FRAME.right + 'px';
    win.el.style.height = h + FRAME.top + FRAME.bottom + 'px';
    win.client.style.width = w + 'px';
    win.client.style.height = h + 'px';
    win.clientW = w;
    win.clientH = h;
  }

  function show(id, left, top, width, height, state) {
    const win = wins.get(id);
    if (!win) return;
    win.shown = true;
    win.left = left;
    win.top = top;
    win.width = width;
    win.height = height;
    win.state = state;
    layout(win);
    fit(win);
    // A maximised window takes the backdrop's size.
    if (state === MAXIMIZED) reportClientSize(win);
    setActive(state === MINIMIZED ? topmost() : win);
  }

  function hide(id) {
    const win = wins.get(id);
    if (!win) return;
    win.shown = false;
    layout(win);
    if (active === win) setActive(topmost());
  }

  function caption(id, text) {
    const win = wins.get(id);
    if (!win) return;
    win.el.setAttribute('aria-label', text);
    win.title.textContent = text;
    if (win.trayButton) win.trayButton.lastChild.textContent = text;
  }

  function bounds(id, left, top, width, height) {
    const win = wins.get(id);
    if (!win) return;
    win.left = left;
    win.top = top;
    if (win.state !== MAXIMIZED) {
      win.width = width;
      win.height = height;
    }
    layout(win);
    fit(win);
  }

  function reportClientSize(win) {
    call('resized', win.id, win.clientW, win.clientH);
  }

  function minimize(win) {
    win.state = MINIMIZED;
    layout(win);
    call('state', win.id, MINIMIZED);
    if (active === win || !active) setActive(topmost());
  }

  function maximize(win) {
    win.state = MAXIMIZED;
    layout(win);
    call('state', win.id, MAXIMIZED);
    reportClientSize(win);
  }

  function restore(win) {
    const was = win.state;
    win.state = was === MINIMIZED && win.restore === MAXIMIZED ? MAXIMIZED : NORMAL;
    layout(win);
    call('state', win.id, win.state);
    fit(win);
    if (was === MAXIMIZED || win.state === MAXIMIZED) reportClientSize(win);
    setActive(win);
  }

  // Minimised windows wait in a row at the bottom of the backdrop.
  function updateTray(win) {
    const want = win.shown && win.state === MINIMIZED;
    if (want && !win.trayButton) {
      const b = el('div', 'minimized', tray);
      b.setAttribute('role', 'button');
      const img = el('img', 'icon', b);
      img.alt = '';
      if (iconUrl) img.src = iconUrl;
      el('span', 'caption', b).textContent = win.title.textContent;
      b.addEventListener('click', () => restore(win));
      win.trayButton = b;
    } else if (!want && win.trayButton) {
      win.trayButton.remove();
      win.trayButton = null;
    }
    if (win.state !== MINIMIZED) win.restore = win.state;
  }

  // --- Moving and resizing -------------------------------------------------

  function edgeAt(win, e) {
    if (!win.sizeable || win.state !== NORMAL) return '';
    const r = win.el.getBoundingClientRect();
    // In game pixels: the rectangle is in CSS pixels of the page.
    const x = (e.clientX - r.left) / unit, y = (e.clientY - r.top) / unit, corner = 16;
    const rw = r.width / unit, rh = r.height / unit;
    let v = '', h = '';
    if (y < BORDER || (y < corner && (x < BORDER || x >= rw - BORDER))) v = 'n';
    else if (y >= rh - BORDER || (y >= rh - corner && (x < BORDER || x >= rw - BORDER))) v = 's';
    if (x < BORDER || (x < corner && (y < BORDER || y >= rh - BORDER))) h = 'w';
    else if (x >= rw - BORDER || (x >= rw - corner && (y < BORDER || y >= rh - BORDER))) h = 'e';
    return v + h;
  }

  function wireWindow(win) {
    let drag = null;
    win.el.addEventListener('pointermove', (e) => {
      if (drag) return;
      const edge = e.target === win.el ? edgeAt(win, e) : '';
      win.el.style.cursor = edge ? edge + '-resize' : '';
    });
    win.el.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !e.isPrimary || box) return;
      setActive(win);
      const onBar = win.bar.contains(e.target);
      const edge = e.target === win.el ? edgeAt(win, e) : '';
      if (!(onBar && win.state === NORMAL) && !edge) return;
      e.preventDefault();
      win.el.setPointerCapture(e.pointerId);
      drag = { id: e.pointerId, edge, x: e.clientX, y: e.clientY, left: win.left, top: win.top, w: win.width,
        h: win.height };
    });
    win.el.addEventListener('pointermove', (e) => {
      if (!drag || e.pointerId !== drag.id) return;
      const dx = Math.round((e.clientX - drag.x) / unit), dy = Math.round((e.clientY - drag.y) / unit);
      if (!drag.edge) {
        move(win, ...reachable(win, drag.left + dx, drag.top + dy));
        return;
      }
      // (No destructuring here: emscripten's JavaScript optimizer drops it.)
      let left = drag.left, top = drag.top, w = drag.w, h = drag.h;
      const minW = MIN_OUTER_WIDTH - FRAME.left - FRAME.right;
      if (drag.edge.includes('e')) w = Math.max(minW, w + dx);
      if (drag.edge.includes('s')) h = Math.max(MIN_CLIENT_HEIGHT, h + dy);
      if (drag.edge.includes('w')) {
        w = Math.max(minW, w - dx);
        left = drag.left + drag.w - w;
      }
      if (drag.edge.includes('n')) {
        h = Math.max(MIN_CLIENT_HEIGHT, h - dy);
        top = drag.top + drag.h - h;
      }
      if (left !== win.left || top !== win.top) move(win, left, top);
      if (w !== win.width || h !== win.height) {
        win.width = w;
        win.height = h;
        layout(win);
        reportClientSize(win);
      }
    });
    const end = (e) => { if (drag && e.pointerId === drag.id) drag = null; };
    win.el.addEventListener('pointerup', end);
    win.el.addEventListener('pointercancel', end);
    // A double click on the title bar maximises and restores, where allowed.
    win.bar.addEventListener('dblclick', (e) => {
      if (win.maxBox && !win.maxBox.classList.contains('disabled') && !e.target.closest('.box'))
        win.state === MAXIMIZED ? restore(win) : maximize(win);
    });
  }

  // A dragged window may stand partly off the page, as on a desktop, but its
  // title bar stays within reach: wholly below the page's top edge, above
  // its bottom edge, and at least KEEP_BAR pixels of it (besides the boxes)
  // on the page sideways.
  function reachable(win, left, top) {
    const [gw, gh] = gamePage();
    const ow = win.width + FRAME.left + FRAME.right;
    const boxes = win.bar.querySelector('.boxes').offsetWidth;
    left = Math.max(Math.min(left, gw - FRAME.left - KEEP_BAR), KEEP_BAR + boxes + FRAME.right - ow);
    top = Math.max(0, Math.min(top, gh - FRAME.top));
    return [left, top];
  }

  function place(win, left, top) {
    win.left = left;
    win.top = top;
    win.el.style.left = left + 'px';
    win.el.style.top = top + 'px';
  }

  function move(win, left, top) {
    if (left === win.left && top === win.top) return;
    place(win, left, top);
    call('moved', win.id, left, top);
  }

  // --- The client area: pointer input and pixels ---------------------------

  function clientPos(win, e) {
    const r = win.canvas.getBoundingClientRect();
    const sx = r.width ? win.w / r.width : 1, sy = r.height ? win.h / r.height : 1;
    return [Math.floor((e.clientX - r.left) * sx), Math.floor((e.clientY - r.top) * sy)];
  }

  function wireCanvas(win) {
    const c = win.canvas;
    let pressed = false;
    // Only the first finger plays: a second one is no pointer of the game.
    c.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || !e.isPrimary || box) return;
      e.preventDefault();
      e.stopPropagation();
      setActive(win);
      // The pointer stays with this window until the release, wherever it is.
      c.setPointerCapture(e.pointerId);
      pressed = true;
      call('mouse', win.id, 0, ...clientPos(win, e));
    });
    c.addEventListener('pointermove', (e) => { if (e.isPrimary) call('mouse', win.id, 2, ...clientPos(win, e)); });
    c.addEventListener('pointerup', (e) => {
      if (e.button !== 0 || !e.isPrimary || !pressed) return;
      pressed = false;
      call('mouse', win.id, 1, ...clientPos(win, e));
    });
    // A press that the browser takes back (a system gesture, a call) ends
    // without a release: nothing is clicked.
    c.addEventListener('pointercancel', (e) => {
      if (!e.isPrimary || !pressed) return;
      pressed = false;
      call('mouse', win.id, 4, 0, 0);
    });
    c.addEventListener('pointerleave', () => call('mouse', win.id, 3, 0, 0));
    c.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  // Sizes the canvas for `w` x `h` pixels of the layer at the page's scale.
  // A new size clears it: the program repaints all of it after a resize.
  function fitCanvas(win, w, h) {
    const s = backing;
    if (win.w === w && win.h === h && win.scale === s) return;
    const keep = win.w === w && win.h === h ? pixels1x(win) : null;
    win.w = w;
    win.h = h;
    win.scale = s;
    win.canvas.width = w * s;
    win.canvas.height = h * s;
    win.canvas.style.width = w + 'px';
    win.canvas.style.height = h + 'px';
    win.ctx.imageSmoothingEnabled = false;
    if (s > 1) {
      if (!win.off) win.off = document.createElement('canvas');
      win.off.width = w;
      win.off.height = h;
      win.ctx1 = win.off.getContext('2d', { alpha: false });
    } else {
      win.off = win.ctx1 = null;
    }
    if (keep) {
      if (win.ctx1) win.ctx1.drawImage(keep, 0, 0);
      win.ctx.drawImage(keep, 0, 0, w, h, 0, 0, w * s, h * s);
    }
  }

  // The layer's pixels of the whole client area, as last drawn, in a canvas
  // of their own: copied, never read back (a read back slows every later
  // drawing on the canvas read). Each block of the enlarged canvas is one
  // pixel of the layer, so taking one pixel of each is exact.
  function pixels1x(win) {
    if (!win.w || !win.h) return null;
    const c = document.createElement('canvas');
    c.width = win.w;
    c.height = win.h;
    const ctx = c.getContext('2d', { alpha: false });
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(win.off || win.canvas, 0, 0, win.w, win.h);
    return c;
  }

  function draw(win, img, x, y) {
    const s = win.scale;
    if (s === 1) {
      win.ctx.putImageData(img, x, y);
      return;
    }
    // Enlarged pixel for pixel: each pixel of the layer an s x s block.
    win.ctx1.putImageData(img, x, y);
    win.ctx.drawImage(win.off, x, y, img.width, img.height, x * s, y * s, img.width * s, img.height * s);
  }

  function present(id, w, h, ptr, count) {
    const win = wins.get(id);
    if (!win) return;
    // A change of the ratio that no event told of (a browser may fire none
    // for a zoom) is taken at the next repaint at the latest.
    if ((window.devicePixelRatio || 1) !== scaleInfo.dpr) rescale();
    fitCanvas(win, w, h);
    let p = ptr >> 2;
    for (let i = 0; i < count; i++) {
      const x = HEAPU32[p], y = HEAPU32[p + 1], rw = HEAPU32[p + 2], rh = HEAPU32[p + 3];
      p += 4;
      draw(win, new ImageData(new Uint8ClampedArray(HEAPU8.buffer, p * 4, rw * rh * 4), rw, rh), x, y);
      p += rw * rh;
    }
    if (!firstFrameSeen) {
      firstFrameSeen = true;
      performance.mark('psohonba-first-present');
      // The frame that shows the first pixels of the program.
      requestAnimationFrame(() => {
        Desktop.firstFrameAt = performance.now();
        performance.mark('psohonba-first-frame');
      });
    }
  }

  // A zoom or a move to another screen changes devicePixelRatio; a mouse
  // plugged into a tablet changes the pointer: the page takes the new scale.
  function watchScale() {
    const mq = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    mq.addEventListener('change', () => {
      rescale();
      watchScale();
    }, { once: true });
  }

  function setup(json) {
    const wire = JSON.parse(json);
    FRAME = wire.frame;
    ({ normal: NORMAL, minimized: MINIMIZED, maximized: MAXIMIZED } = wire.states);
    KEYS = wire.keys;
    OTHER_KEY = wire.otherKey;
    // The page's frame and title bar are laid out by these.
    const root = document.documentElement.style;
    for (const side of ['left', 'top', 'right', 'bottom']) root.setProperty('--frame-' + side, FRAME[side] + 'px');
  }

  function pointer(name) {
    cursor = name;
    for (const win of wins.values()) win.canvas.style.cursor = cursor;
  }

  // The application icon, for the title bars and as the page's icon. Making
  // its picture takes a while, so it waits until the first frame is out.
  function icon(ptr, w, h) {
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.slice(ptr, ptr + w * h * 4).buffer), w, h);
    requestAnimationFrame(() => setTimeout(() => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').putImageData(pixels, 0, 0);
      iconUrl = c.toDataURL('image/png');
      for (const img of document.querySelectorAll('#desktop img.icon')) img.src = iconUrl;
      let link = document.querySelector('link[rel="icon"]');
      if (!link) {
        link = el('link', '', document.head);
        link.rel = 'icon';
      }
      link.href = iconUrl;
    }, 0));
  }

  // The outer size of the window that a touch screen is fitted to.
  function fitTo(width, height) {
    fitSize = [width, height];
    rescale();
  }

  function removeAll() {
    for (const win of wins.values()) {
      win.el.remove();
      if (win.trayButton) win.trayButton.remove();
    }
    wins.clear();
    active = null;
  }

  // --- Keys: to the active window -------------------------------------------

  function onKey(e, down) {
    if (box) {
      // The message box is modal: it takes every key, and OK is its only button.
      if (down && (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape')) closeBox();
      e.preventDefault();
      return;
    }
    if (!active || endedPanel) return;
    const code = KEYS[e.key];
    if (code === undefined) {
      call('key', active.id, down ? 1 : 0, OTHER_KEY, e.shiftKey ? 1 : 0);
      return;
    }
    // Tab, the arrows, Space and Enter act in the game, not on the page.
    e.preventDefault();
    call('key', active.id, down ? 1 : 0, code, e.shiftKey ? 1 : 0);
  }

  // --- The message box and the end --------------------------------------------

  function error(message) {
    errors.push(message);
    if (!box) nextBox();
  }

  function nextBox() {
    const message = errors.shift();
    const shade = el('div', 'shade', document.body);
    shade.style.zoom = String(unit);
    const dlg = el('div', 'window active messagebox', shade);
    dlg.setAttribute('role', 'alertdialog');
    dlg.setAttribute('aria-modal', 'true');
    dlg.setAttribute('aria-label', 'Psohonba');
    const bar = el('div', 'titlebar', dlg);
    el('span', 'caption', bar).textContent = 'Psohonba';
    const body = el('div', 'body', dlg);
    el('div', 'stop', body).setAttribute('aria-hidden', 'true');
    el('p', 'message', body).textContent = message;
    const ok = el('button', 'button', dlg);
    ok.textContent = 'OK';
    ok.addEventListener('click', closeBox);
    box = shade;
    ok.focus();
  }

  function closeBox() {
    if (!box) return;
    box.remove();
    box = null;
    if (errors.length) nextBox();
    else if (endedPanel) endedPanel.querySelector('button').focus();
  }

  function ended() {
    removeAll();
    pointer(0);
    const panel = el('div', 'window active ended', backdrop());
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-label', 'Psohonba');
    const bar = el('div', 'titlebar', panel);
    el('span', 'caption', bar).textContent = 'Psohonba';
    el('p', 'message', panel).textContent = 'Hra skončila.';
    const again = el('button', 'button', panel);
    again.textContent = 'Hrát znovu';
    again.addEventListener('click', () => {
      panel.remove();
      endedPanel = null;
      call('start');
    });
    endedPanel = panel;
    if (!box) again.focus();
  }

  // --- Start -------------------------------------------------------------------

  performance.mark('psohonba-script');
  backdrop();
  rescale();
  watchScale();
  matchMedia('(pointer: coarse)').addEventListener('change', rescale);
  // A rotation, a browser bar, a resized browser window: the scale is chosen
  // again, every window kept on the page, a maximised one fills it.
  window.addEventListener('resize', rescale);
  // A long press shows no menu, selects nothing and drags no picture, on
  // the whole page.
  for (const type of ['contextmenu', 'selectstart', 'dragstart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('keydown', (e) => onKey(e, true));
  document.addEventListener('keyup', (e) => onKey(e, false));
  // A tab that the browser throttled or froze goes on at once when it shows
  // again: one tick, then the rhythm, as the layer's rule for late ticks says.
  document.addEventListener('visibilitychange', () => { if (!document.hidden) call('wake'); });
  Module['onAbort'] = (what) => error(String(what));
  // The program starts once its runtime is ready (it has no main).
  Module['onRuntimeInitialized'] = () => call('start');

  const virtual = query.get('clock') === 'virtual';
  if (virtual) {
    // Tests: the time moves only when the test says so.
    window.psohonbaTest = {
      advanceTo: (ms) => call('advance_to', ms),
      setTimerCapacity: (n) => call('set_timer_capacity', n),
      runningTimers: () => Module['_psohonba_running_timers'](),
      // Each shown window: where the page shows it and where the program
      // believes it stands, in game pixels.
      places: () => [...wins.values()].filter((w) => w.shown && w.state === NORMAL).map((w) => {
        const p = Module['_psohonba_window_place'](w.id);
        return { caption: w.title.textContent, page: [w.left, w.top], program: [p >> 16, p & 0xffff] };
      }),
    };
  }

  return {
    setup, create, show, hide, caption, bounds, present, pointer, icon, error, removeAll, ended, fitTo, scale: scaleInfo,
    virtualClock: () => virtual,
    timerCapacity: () => (query.has('timers') ? parseInt(query.get('timers'), 10) : -1),
    // Benchmarks and tests: each wake-up of the timeout, as [due, woke] in
    // microseconds and the ticks delivered before it.
    woke: (due, now, ticks) => { if (window.psohonbaWakes) window.psohonbaWakes.push([due, now, ticks]); },
    firstFrameAt: null,
  };
})();
