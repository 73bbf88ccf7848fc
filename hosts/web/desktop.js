// The page's desktop, the window system of the web edition: a plain backdrop
// and on it a window for each form of the game, drawn in the style of a
// classic desktop (title bar with the icon, the caption and the title-bar
// boxes the form allows; a sizeable border), its client area a canvas that
// shows exactly the layer's pixels. Pointer, key and window events go to the
// program through its exported entry points (hosts/web/web_host.cpp); the program
// calls the functions below through its host. The layer works in game
// pixels, and the page shows each as `unit` CSS pixels (the backdrop's CSS
// zoom), frames and title bars included, at the scale that the program
// gives it by the hosts' one rule (host::pageScale, hosts/common/scale.h;
// askScale below). The page keeps every shown window
// inside the visible page (fit) and tells the program of such a move as a
// window manager would.
//
// Assistive technology reads a mirror of each window: the program
// describes what the window shows (ui/description.h) and the page keeps, in
// the window's element, a visually hidden element for each text, picture
// and push button (describe); the canvases are hidden from it. The layer's
// focused button is the page's focused element, and the keys go to the
// program from the element that has the focus.
//
// This file is built into psohonba.js (--pre-js), so it shares the module's
// scope: Module, HEAPU8 and HEAPU32 are the module's own.
var Desktop = (function () {
  'use strict';

  // What the program and the page exchange, as the program tells it
  // before its first window (frame, number, setup): the frame and title bar
  // around a client area, and the program's numbers, by group and name, of
  // the window states, the keys, the title-bar boxes and the pointer's
  // reports.
  let FRAME = null, NORMAL, MINIMIZED, MAXIMIZED, KEYS, OTHER_KEY, BOX, MOUSE;
  const NUMBERS = {};
  const MIN_OUTER_WIDTH = 120, MIN_CLIENT_HEIGHT = 1;
  // A window dragged partly off the page keeps this much of its title bar
  // (besides its boxes) on the page, to be grabbed again.
  const KEEP_BAR = 48;
  // The title-bar boxes' glyphs, SVG paths on a 9 x 9 grid.
  const GLYPHS = {
    close: 'M0 0h2v1h1v1h2v-1h1v-1h2v1h-1v1h-1v1h-1v1h1v1h1v1h1v1h-2v-1h-1v-1h-2v1h-1v1h-2v-1h1v-1h1v-1h1v-1h-1v-1h-1v-1h-1z',
    minimize: 'M1 6h6v2h-6z',
    maximize: 'M0 0h9v2h-8v5h7v-5h1v7h-9z',
    restore: 'M2 0h6v5h-1v-3h-5zM0 3h6v5h-6zM1 5v2h4v-2z',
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

  // The program's entry points (web_host.cpp, main.cpp), each with this
  // call written above it.
  function call(name, ...args) {
    const f = Module['_psohonba_' + name];
    return f ? f(...args) : undefined;
  }

  function coarsePointer() {
    return matchMedia('(pointer: coarse)').matches;
  }

  // The visible page in CSS pixels.
  function pageSize() {
    return [window.innerWidth || document.documentElement.clientWidth,
      window.innerHeight || document.documentElement.clientHeight];
  }

  // Asks the program for the page's scale (psohonba_scale, by the hosts'
  // rule host::pageScale) and takes it: device pixels per game pixel, a
  // whole number k (each game pixel a block of whole device pixels) or any
  // other number f. Before the program runs there is no window to show
  // (setup takes the scale).
  function askScale() {
    const dpr = window.devicePixelRatio || 1;
    const coarse = coarsePointer();
    scaleInfo.coarse = coarse;
    scaleInfo.dpr = dpr;
    const [pw, ph] = pageSize();
    const device = call('scale', dpr, coarse ? 1 : 0, pw, ph, fitSize ? fitSize[0] : 0, fitSize ? fitSize[1] : 0);
    if (Number.isInteger(device)) {
      Object.assign(scaleInfo, { mode: 'k', k: device, f: null, unit: device / dpr, backing: device });
    } else {
      Object.assign(scaleInfo, { mode: 'f', k: null, f: device / dpr, unit: device / dpr,
        backing: Math.max(1, Math.floor(device)) });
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
  // Until the program has set the page up (setup) there is no rule to ask
  // and nothing to scale: a resize then changes nothing.
  function rescale() {
    if (!FRAME) return;
    askScale();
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

  // A glyph as elements (the page builds no markup: its policy requires
  // Trusted Types for every such sink).
  function glyph(name) {
    const SVG = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('width', '9');
    svg.setAttribute('height', '9');
    svg.setAttribute('viewBox', '0 0 9 9');
    svg.setAttribute('aria-hidden', 'true');
    svg.appendChild(document.createElementNS(SVG, 'path')).setAttribute('d', GLYPHS[name]);
    return svg;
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
    if (!markActive(win)) return;
    call('activate', win ? win.id : 0);
  }

  // Shows `win` (or none) as the active window, in front; false when it
  // already was the active one.
  function markActive(win) {
    if (win) win.el.style.zIndex = String(++zTop);
    if (win === active) {
      if (win && !win.el.contains(document.activeElement)) focusWindow(win);
      return false;
    }
    if (active) active.el.classList.remove('active');
    active = win;
    if (win) {
      win.el.classList.add('active');
      focusWindow(win);
    }
    return true;
  }

  // The program hid or minimised the active window and chose the next (the
  // layer's rule: the shown window active last): the page shows its choice.
  // EM_JS(void, page_activated, (int id))
  function activated(id) {
    markActive(wins.get(id) || null);
  }

  // --- Windows -------------------------------------------------------------

  // The decoration is the program's (Form::decoration): whether the title
  // bar shows the icon and the close box (1 or 0), each of the minimise and
  // maximise boxes absent, disabled or enabled (BOX), and whether the border
  // resizes.
  // EM_JS(void, page_create, (int id, const char* caption, int icon, int closeBox, int minimizeBox, int maximizeBox, int sizeable))
  function create(id, caption, icon, closeBox, minimizeBox, maximizeBox, sizeable) {
    if (!wins.size) performance.mark('psohonba-first-window');
    const root = el('div', 'window form', backdrop());
    root.setAttribute('role', 'dialog');
    root.setAttribute('aria-label', caption);
    root.hidden = true;
    // The window itself takes the focus where the program has no focused
    // button in it; the page draws no outline of its own around it.
    root.tabIndex = -1;
    root.style.outline = 'none';
    const bar = el('div', 'titlebar', root);
    // The icon stands for the system menu: a window without one shows the
    // caption alone.
    let img = null;
    if (icon) {
      img = el('img', 'icon', bar);
      img.alt = '';
      img.draggable = false;
      if (iconUrl) img.src = iconUrl;
    }
    const title = el('span', 'caption', bar);
    title.textContent = caption;
    // The window is named by its caption: the title says it once.
    title.setAttribute('aria-hidden', 'true');
    const client = el('div', 'client', root);
    // Assistive technology reads the mirror, not the pixels.
    client.setAttribute('aria-hidden', 'true');
    const canvas = el('canvas', '', client);
    canvas.style.cursor = cursor;
    const mirror = el('div', 'mirror', root);
    hideVisually(mirror);
    const win = {
      id, el: root, bar, icon: img, title, client, canvas, ctx: canvas.getContext('2d', { alpha: false }),
      off: null, ctx1: null, sizeable: !!sizeable, shown: false, state: NORMAL,
      left: 0, top: 0, width: 0, height: 0,  // outer corner, client size (normal state)
      w: 0, h: 0, scale: 0,  // the canvas: pixels of the layer, and the scale
      restore: null, trayButton: null, boxes: el('span', 'boxes', bar),
      mirror, items: new Map(), focusId: -1, stops: [],  // the mirror: elements by number, the focus, tab order
    };
    const boxes = win.boxes;
    if (minimizeBox !== BOX.absent)
      titleBox(win, boxes, 'minimize', 'Minimalizovat', minimizeBox === BOX.enabled, () => minimize(win));
    if (maximizeBox !== BOX.absent)
      win.maxBox = titleBox(win, boxes, 'maximize', 'Maximalizovat', maximizeBox === BOX.enabled,
                            () => (win.state === MAXIMIZED ? restore(win) : maximize(win)));
    if (closeBox) titleBox(win, boxes, 'close', 'Zavřít', true, () => call('close', win.id));
    wins.set(id, win);
    wireWindow(win);
    wireCanvas(win);
    wireKeys(win);
  }

  function titleBox(win, parent, kind, label, enabled, action) {
    const b = el('span', 'box ' + kind, parent);
    b.setAttribute('role', 'button');
    b.setAttribute('aria-label', label);
    b.replaceChildren(glyph(kind));
    if (!enabled) {
      b.classList.add('disabled');
      b.setAttribute('aria-disabled', 'true');
      return b;
    }
    // Reached by Tab from the window's buttons (wireKeys), pressed by Enter
    // or Space, or by assistive technology's click.
    b.tabIndex = 0;
    b.action = action;
    b.addEventListener('click', (e) => { if (e.detail === 0 && !box) action(); });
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
      win.maxBox.replaceChildren(glyph(win.state === MAXIMIZED ? 'restore' : 'maximize'));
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

  // EM_JS(void, page_show, (int id, int left, int top, int width, int height, int state))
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
    // A window shown minimised leaves the active one as it is.
    if (state !== MINIMIZED) setActive(win);
  }

  // EM_JS(void, page_hide, (int id))
  function hide(id) {
    const win = wins.get(id);
    if (!win) return;
    win.shown = false;
    layout(win);
    // The program says which window becomes active (activated).
    if (active === win) markActive(null);
  }

  // EM_JS(void, page_caption, (int id, const char* text))
  function caption(id, text) {
    const win = wins.get(id);
    if (!win) return;
    win.el.setAttribute('aria-label', text);
    win.title.textContent = text;
    if (win.trayButton) win.trayButton.lastChild.textContent = text;
  }

  // EM_JS(void, page_bounds, (int id, int left, int top, int width, int height))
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
    // The program says which window becomes active (activated).
    if (active === win) markActive(null);
    call('state', win.id, MINIMIZED);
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
      b.tabIndex = 0;
      b.addEventListener('keydown', (e) => {
        if (box || !['Enter', ' '].includes(keyName(e))) return;
        e.preventDefault();
        restore(win);
      });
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
    const x = (e.clientX - r.left) / unit, y = (e.clientY - r.top) / unit;
    const rw = r.width / unit, rh = r.height / unit, border = FRAME.border, corner = FRAME.corner;
    let v = '', h = '';
    if (y < border || (y < corner && (x < border || x >= rw - border))) v = 'n';
    else if (y >= rh - border || (y >= rh - corner && (x < border || x >= rw - border))) v = 's';
    if (x < border || (x < corner && (y < border || y >= rh - border))) h = 'w';
    else if (x >= rw - border || (x >= rw - corner && (y < border || y >= rh - border))) h = 'e';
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
    // A press on the bar of a normal window captures the pointer for the
    // drag, so the browser sends the clicks to the window element, not to
    // the bar: the double click is taken where it arrives, by where it is.
    win.el.addEventListener('dblclick', (e) => {
      if (!win.maxBox || win.maxBox.classList.contains('disabled') || e.target.closest('.box')) return;
      const inside = (r) => e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
      if (!inside(win.bar.getBoundingClientRect()) || inside(win.boxes.getBoundingClientRect()))
        return;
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
    const boxes = win.boxes.offsetWidth;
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

  // The device pixel at a CSS position: a pointer stands on whole device
  // pixels, and its CSS position times the ratio comes back to one up to
  // the float's rounding (a position between them, as an emulated ratio
  // gives, is in the pixel it falls in).
  function devicePixel(v, dpr) {
    const d = v * dpr, whole = Math.round(d);
    return Math.abs(d - whole) < 1e-3 ? whole : Math.floor(d);
  }

  // The layer pixel under the pointer, exactly. The browser shows the
  // canvas on the device pixels between its edges rounded to whole device
  // pixels (its rectangle comes float32-rounded), and each device pixel
  // shows the canvas pixel under its centre: device pixel i of the n that
  // show `size` layer pixels shows pixel floor((i + 1/2) * size / n). A
  // press on any device pixel that shows a layer pixel is a press on it.
  function clientPos(win, e) {
    const r = win.canvas.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const axis = (pos, lo, hi, size) => {
      const first = Math.round(lo * dpr), n = Math.round(hi * dpr) - first;
      if (n <= 0) return 0;
      return Math.floor(((devicePixel(pos, dpr) - first) * 2 + 1) * size / (2 * n));
    };
    return [axis(e.clientX, r.left, r.right, win.w), axis(e.clientY, r.top, r.bottom, win.h)];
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
      const [x, y] = clientPos(win, e);
      call('mouse', win.id, MOUSE.press, x, y);
    });
    c.addEventListener('pointermove', (e) => {
      if (!e.isPrimary) return;
      const [x, y] = clientPos(win, e);
      call('mouse', win.id, MOUSE.move, x, y);
    });
    c.addEventListener('pointerup', (e) => {
      if (e.button !== 0 || !e.isPrimary || !pressed) return;
      pressed = false;
      const [x, y] = clientPos(win, e);
      call('mouse', win.id, MOUSE.release, x, y);
    });
    // A press that the browser takes back (a system gesture, a call) ends
    // without a release: nothing is clicked.
    c.addEventListener('pointercancel', (e) => {
      if (!e.isPrimary || !pressed) return;
      pressed = false;
      call('mouse', win.id, MOUSE.cancel, 0, 0);
    });
    c.addEventListener('pointerleave', () => call('mouse', win.id, MOUSE.leave, 0, 0));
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

  // EM_JS(void, page_present, (int id, int w, int h, const void* ptr, int count))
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

  // EM_JS(void, page_frame, (int left, int top, int right, int bottom, int border, int titleBar, int corner))
  function frame(left, top, right, bottom, border, titleBar, corner) {
    FRAME = { left, top, right, bottom, border, titleBar, corner };
  }

  // EM_JS(void, page_number, (const char* group, const char* name, int value))
  function number(group, name, value) {
    if (!NUMBERS[group]) NUMBERS[group] = {};
    NUMBERS[group][name] = value;
  }

  // The frame and the numbers told: the page takes them, and its scale.
  // EM_JS(void, page_setup, ())
  function setup() {
    NORMAL = NUMBERS.state.normal;
    MINIMIZED = NUMBERS.state.minimized;
    MAXIMIZED = NUMBERS.state.maximized;
    KEYS = NUMBERS.key;
    OTHER_KEY = NUMBERS.otherKey.other;
    BOX = NUMBERS.titleBox;
    MOUSE = NUMBERS.mouse;
    // The page's frame and title bar are laid out by these.
    const root = document.documentElement.style;
    for (const part of ['left', 'top', 'border']) root.setProperty('--frame-' + part, FRAME[part] + 'px');
    root.setProperty('--title-bar', FRAME.titleBar + 'px');
    rescale();
  }

  // EM_JS(void, page_pointer, (const char* name))
  function pointer(name) {
    cursor = name;
    for (const win of wins.values()) win.canvas.style.cursor = cursor;
  }

  // The application icon, for the title bars and as the page's icon. Making
  // its picture takes a while, so it waits until the first frame is out.
  // EM_JS(void, page_icon, (const void* ptr, int w, int h))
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
  // EM_JS(void, page_fit_to, (int width, int height))
  function fitTo(width, height) {
    fitSize = [width, height];
    rescale();
  }

  // EM_JS(void, page_remove_all, ())
  function removeAll() {
    for (const win of wins.values()) {
      win.el.remove();
      if (win.trayButton) win.trayButton.remove();
    }
    wins.clear();
    active = null;
  }

  // --- The mirror: each window's description in elements ---------------------

  // No pixel on the screen, read by assistive technology all the same (the
  // usual clip; set through the element's style object, not as markup).
  function hideVisually(e) {
    Object.assign(e.style, { position: 'absolute', left: '0', top: '0', width: '1px', height: '1px',
      margin: '-1px', padding: '0', border: '0', overflow: 'hidden', clip: 'rect(0 0 0 0)',
      clipPath: 'inset(50%)', whiteSpace: 'nowrap' });
  }

  // The program's description of window `id` (ui::Description, as JSON:
  // caption, items of id, kind, text, enabled, place, focused, status,
  // items). Each element of the window keeps its mirror element while it
  // is shown, so that a status text that changes is the same live region,
  // told as it changes; the buttons are real buttons, in the program's tab
  // order, the focused one the page's focus when the window is active.
  // EM_JS(void, page_describe, (int id, const char* json))
  function describe(id, json) {
    const win = wins.get(id);
    if (!win) return;
    const d = JSON.parse(json);
    const was = win.focusId;
    win.focusId = -1;
    win.stops = [];
    // The elements no longer shown go first, so that the rest moves as
    // little as it can (an element moved loses the focus).
    const seen = new Set();
    const collect = (items) => items.forEach((it) => { seen.add(it.id); collect(it.items); });
    collect(d.items);
    // (No destructuring here: emscripten's JavaScript optimizer drops it.)
    for (const n of [...win.items.keys()]) {
      if (seen.has(n)) continue;
      win.items.get(n).remove();
      win.items.delete(n);
    }
    mirrorItems(win, d.items, win.mirror);
    if (win === active && (win.focusId !== was || !win.el.contains(document.activeElement))) focusWindow(win);
  }

  function mirrorItems(win, items, parent) {
    items.forEach((it, i) => {
      let e = win.items.get(it.id);
      if (!e || e.kind !== it.kind) {
        if (e) e.remove();
        e = mirrorItem(win, it);
        win.items.set(it.id, e);
      }
      if (parent.children[i] !== e) parent.insertBefore(e, parent.children[i] || null);
      if (it.kind === 'group' || it.kind === 'picture') {
        if (e.getAttribute('aria-label') !== it.text) e.setAttribute('aria-label', it.text);
      } else if (e.textContent !== it.text) {
        e.textContent = it.text;
      }
      if (it.enabled) e.removeAttribute('aria-disabled');
      else e.setAttribute('aria-disabled', 'true');
      if (it.kind === 'button') {
        win.stops.push(it.id);
        e.tabIndex = it.focused ? 0 : -1;
      }
      if (it.focused) win.focusId = it.id;
      if (it.kind === 'group') mirrorItems(win, it.items, e);
    });
  }

  function mirrorItem(win, it) {
    const e = document.createElement(it.kind === 'button' ? 'button' : 'div');
    e.kind = it.kind;
    if (it.kind === 'button') {
      e.type = 'button';
      // Assistive technology's press (a click with no pointer) presses the
      // program's button; Enter and Space go the keyboard's way (wireKeys).
      e.addEventListener('click', (ev) => {
        if (ev.detail === 0 && !box) call('invoke', win.id, it.id);
      });
      // A screen reader that moves the focus here moves the program's.
      e.addEventListener('focus', () => {
        if (win.focusId !== it.id) call('focus', win.id, it.id);
        if (active !== win) setActive(win);
      });
    } else if (it.kind === 'picture') {
      e.setAttribute('role', 'img');
    } else if (it.kind === 'group') {
      e.setAttribute('role', 'group');
    } else if (it.status) {
      // A status text is told as it changes (the chances, the end of a hunt).
      e.setAttribute('aria-live', 'polite');
    }
    return e;
  }

  // The focus to the active window: its focused button, else the window.
  // The message box keeps it while it shows.
  function focusWindow(win) {
    if (box || endedPanel || win.el.hidden) return;
    const target = win.items.get(win.focusId) || win.el;
    if (document.activeElement !== target) target.focus({ preventScroll: true });
  }

  // --- Keys: from the focused element to its window -------------------------

  // A key by its name; where the name says nothing (WebKitGTK names Shift+Tab
  // "Unidentified"), by the key's place on the keyboard.
  const CODE_KEYS = { Tab: 'Tab', Space: ' ', Enter: 'Enter', NumpadEnter: 'Enter', ArrowLeft: 'ArrowLeft',
    ArrowRight: 'ArrowRight', ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown' };
  function keyName(e) {
    if (e.key && e.key !== 'Unidentified') return e.key;
    return CODE_KEYS[e.code] || e.key;
  }

  // The keys are read on the window's element, where the focus is: on the
  // program's buttons (and on the window itself) they go the program's way;
  // on a title-bar box they are the page's.
  function wireKeys(win) {
    win.el.addEventListener('keydown', (e) => onKey(win, e, true));
    win.el.addEventListener('keyup', (e) => onKey(win, e, false));
    // The window's element takes the focus from a click on its frame: the
    // program's focused button takes it on.
    win.el.addEventListener('focus', () => {
      const target = win.items.get(win.focusId);
      if (target) target.focus({ preventScroll: true });
    });
  }

  function onKey(win, e, down) {
    if (box) {
      e.preventDefault();
      return;
    }
    if (endedPanel) return;
    const name = keyName(e);
    const onBox = e.target.closest && e.target.closest('.box');
    if (onBox) {
      boxKey(win, onBox, e, down, name);
      return;
    }
    // Tab past the program's last button (Shift+Tab before its first) goes
    // on to the title-bar boxes, where the window has any.
    if (name === 'Tab' && down && leavesButtons(win, e.shiftKey)) {
      e.preventDefault();
      const boxes = titleBoxes(win);
      boxes[e.shiftKey ? boxes.length - 1 : 0].focus({ preventScroll: true });
      return;
    }
    const code = KEYS[name];
    if (code === undefined) {
      call('key', win.id, down ? 1 : 0, OTHER_KEY, e.shiftKey ? 1 : 0);
      return;
    }
    // Tab, the arrows, Space and Enter act in the game, not on the page.
    e.preventDefault();
    call('key', win.id, down ? 1 : 0, code, e.shiftKey ? 1 : 0);
  }

  function titleBoxes(win) {
    return [...win.boxes.children].filter((b) => b.tabIndex === 0);
  }

  function leavesButtons(win, back) {
    if (!titleBoxes(win).length) return false;
    const i = win.stops.indexOf(win.focusId);
    return i < 0 || i === (back ? 0 : win.stops.length - 1);
  }

  // A key on a title-bar box: Tab and Shift+Tab from box to box and, past
  // the last (before the first), on to the program's buttons; Enter and Space
  // press the box.
  function boxKey(win, b, e, down, name) {
    if (name === 'Tab') {
      e.preventDefault();
      if (!down) return;
      const boxes = titleBoxes(win);
      const i = boxes.indexOf(b) + (e.shiftKey ? -1 : 1);
      if (i >= 0 && i < boxes.length) {
        boxes[i].focus({ preventScroll: true });
      } else if (win.stops.length) {
        const to = win.stops[e.shiftKey ? win.stops.length - 1 : 0];
        call('focus', win.id, to);
        const target = win.items.get(to);
        if (target) target.focus({ preventScroll: true });
      } else {
        boxes[(i + boxes.length) % boxes.length].focus({ preventScroll: true });
      }
    } else if (name === 'Enter' || name === ' ') {
      e.preventDefault();
      if (down === (name === 'Enter')) b.action();
    }
  }

  // --- The message box and the end --------------------------------------------

  // EM_JS(void, page_error, (const char* message))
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
    dlg.setAttribute('aria-describedby', 'psohonba-message');
    const bar = el('div', 'titlebar', dlg);
    el('span', 'caption', bar).textContent = 'Psohonba';
    const body = el('div', 'body', dlg);
    el('div', 'stop', body).setAttribute('aria-hidden', 'true');
    const text = el('p', 'message', body);
    text.id = 'psohonba-message';
    text.textContent = message;
    const ok = el('button', 'button', dlg);
    ok.textContent = 'OK';
    ok.addEventListener('click', closeBox);
    // The box is modal: it takes every key, and OK is its only button.
    shade.addEventListener('keydown', (e) => {
      if (['Enter', ' ', 'Escape'].includes(keyName(e))) closeBox();
      e.preventDefault();
    });
    shade.addEventListener('keyup', (e) => e.preventDefault());
    box = shade;
    ok.focus({ preventScroll: true });
  }

  function closeBox() {
    if (!box) return;
    box.remove();
    box = null;
    call('error_closed');
    if (errors.length) nextBox();
    else if (endedPanel) endedPanel.querySelector('button').focus();
    else if (active) focusWindow(active);
  }

  // EM_JS(void, page_ended, ())
  function ended() {
    removeAll();
    pointer('default');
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
  watchScale();
  matchMedia('(pointer: coarse)').addEventListener('change', rescale);
  // A rotation, a browser bar, a resized browser window: the scale is chosen
  // again, every window kept on the page, a maximised one fills it.
  window.addEventListener('resize', rescale);
  // A long press shows no menu, selects nothing and drags no picture, on
  // the whole page.
  for (const type of ['contextmenu', 'selectstart', 'dragstart'])
    document.addEventListener(type, (e) => e.preventDefault());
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
      runningTimers: () => call('running_timers'),
      // Each shown window: where the page shows it and where the program
      // believes it stands, in game pixels.
      places: () => [...wins.values()].filter((w) => w.shown && w.state === NORMAL).map((w) => {
        const p = call('window_place', w.id);
        return { caption: w.title.textContent, page: [w.left, w.top], program: [p >> 16, p & 0xffff] };
      }),
    };
  }

  // Tests: the time moves only when the test says so.
  // EM_JS(int, page_virtual_clock, ())
  function virtualClock() {
    return virtual;
  }

  // Tests: how many timers the program may run (-1: as many as it needs).
  // EM_JS(int, page_timer_capacity, ())
  function timerCapacity() {
    return query.has('timers') ? parseInt(query.get('timers'), 10) : -1;
  }

  // Benchmarks and tests: each wake-up of the timeout, as [due, woke] in
  // microseconds and the ticks delivered before it.
  // EM_JS(void, page_woke, (double due, double now, double ticks))
  function woke(due, now, ticks) {
    if (window.psohonbaWakes) window.psohonbaWakes.push([due, now, ticks]);
  }

  return {
    frame, number, setup, create, show, hide, activated, caption, bounds, present, describe, pointer, icon, error,
    removeAll,
    ended, fitTo, virtualClock, timerCapacity, woke, scale: scaleInfo, firstFrameAt: null,
  };
})();
