// The page's touch controls: on a touch screen, a direction pad and A, B, C
// and pause beside or under the canvas, each a target of at least 44 CSS
// pixels. They feed the same key path as the keyboard, with key characters
// (the directions U D L R, A j, B k, C l, pause p). Each control is held by
// one pointer at a time, captured by it from its pointerdown to its
// pointerup, so a direction held by one finger stays held while another
// taps A. Nothing of it shows without a touch screen.

// The controls' sizes in CSS pixels: a control's side (one cell of the pad's
// 3 x 3 grid) between CELL_MIN and CELL_MAX, pause's side, the margin at the
// window's edges and the gap between groups.
const CELL_MIN = 44;
const CELL_MAX = 64;
const PAUSE_SIDE = 44;
const MARGIN = 8;
const GAP = 12;
// The canvas's side is a whole multiple of the screen's 64 pixels.
const SCREEN_SIDE = 64;

// Each control: its key character and its cell in its group's 3 x 3 grid
// (the pad on the left, the buttons on the right; pause on its own).
const PAD = { U: [1, 0], L: [0, 1], R: [2, 1], D: [1, 2] };
const BUTTONS = { l: [1, 0], j: [2, 1], k: [1, 2] };

// Whether the page runs on a touch screen.
export function touchScreen() {
  if (navigator.maxTouchPoints > 0) return true;
  return typeof matchMedia === 'function' && matchMedia('(any-pointer: coarse)').matches;
}

const wholeSide = (room) => SCREEN_SIDE * Math.max(1, Math.floor(room / SCREEN_SIDE));
const clampCell = (cell) => Math.max(CELL_MIN, Math.min(CELL_MAX, Math.floor(cell)));

// Where everything goes in a window of width x height CSS pixels, with
// textHeight pixels of text (the line of links and the notices) under the
// canvas: { side, canvas: {left, top}, text: {left, top, width}, controls:
// { keyChar: {left, top, size} } }. Of the two arrangements, the canvas
// above the controls (portrait) or between the pad and the buttons
// (landscape), the one with the larger canvas is taken; on a tie, the one
// that suits the window's shape.
export function touchLayout(width, height, textHeight) {
  const portrait = portraitLayout(width, height, textHeight);
  const landscape = landscapeLayout(width, height, textHeight);
  if (portrait.side !== landscape.side) return portrait.side > landscape.side ? portrait : landscape;
  return height >= width ? portrait : landscape;
}

// Places the pad's and the buttons' cells of side cell with their grids'
// top-left corners at pad and buttons, and pause at its corner.
function placeControls(cell, pad, buttons, pause) {
  const controls = {};
  for (const [keyChar, [x, y]] of Object.entries(PAD)) {
    controls[keyChar] = { left: pad.left + x * cell, top: pad.top + y * cell, size: cell };
  }
  for (const [keyChar, [x, y]] of Object.entries(BUTTONS)) {
    controls[keyChar] = { left: buttons.left + x * cell, top: buttons.top + y * cell, size: cell };
  }
  controls.p = { left: pause.left, top: pause.top, size: PAUSE_SIDE };
  return controls;
}

// The canvas and its text at the top, centred in the room above the
// controls; pause in a row of its own, then the pad (left) and the buttons
// (right) at the bottom.
function portraitLayout(width, height, textHeight) {
  const cell = clampCell((width - 2 * MARGIN - GAP) / 6);
  const controlsHeight = PAUSE_SIDE + GAP + 3 * cell;
  const room = height - 2 * MARGIN - GAP - controlsHeight - textHeight;
  const side = wholeSide(Math.min(width, room));
  const padTop = height - MARGIN - 3 * cell;
  const pauseTop = padTop - GAP - PAUSE_SIDE;
  const top = Math.max(0, Math.floor((pauseTop - GAP - side - textHeight) / 2));
  const left = Math.floor((width - side) / 2);
  return {
    side,
    canvas: { left, top },
    text: { left, top: top + side, width: side },
    controls: placeControls(cell, { left: MARGIN, top: padTop },
                            { left: width - MARGIN - 3 * cell, top: padTop },
                            { left: Math.floor((width - PAUSE_SIDE) / 2), top: pauseTop }),
  };
}

// The canvas and its text in the middle; the pad in the left column, the
// buttons in the right one with pause above them, both centred.
function landscapeLayout(width, height, textHeight) {
  const widthRoom = width - 2 * (3 * CELL_MIN + 2 * MARGIN);
  const side = wholeSide(Math.min(height - 2 * MARGIN - textHeight, widthRoom));
  const column = Math.floor((width - side) / 2);
  const cell = clampCell(Math.min((column - 2 * MARGIN) / 3,
                                  (height - 2 * MARGIN - GAP - PAUSE_SIDE) / 3));
  const groupTop = Math.floor((height - 3 * cell) / 2);
  const buttonsLeft = width - column + Math.floor((column - 3 * cell) / 2);
  const top = Math.max(0, Math.floor((height - side - textHeight) / 2));
  return {
    side,
    canvas: { left: column, top },
    text: { left: column, top: top + side, width: side },
    controls: placeControls(cell, { left: Math.floor((column - 3 * cell) / 2), top: groupTop },
                            { left: buttonsLeft, top: groupTop },
                            { left: buttonsLeft + Math.floor((3 * cell - PAUSE_SIDE) / 2),
                              top: Math.max(MARGIN, groupTop - GAP - PAUSE_SIDE) }),
  };
}

// Shows the controls of root (each an element with a data-key) and drives
// keys from them: press(keyChar) when a pointer takes a control, and
// release(keyChar) when it lets go. A control that a pointer holds ignores
// the others.
export function startTouchControls(root, press, release) {
  root.hidden = false;
  for (const control of root.querySelectorAll('[data-key]')) {
    const keyChar = control.dataset.key;
    let holder = null;
    control.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (holder !== null) return;
      holder = event.pointerId;
      try {
        control.setPointerCapture(event.pointerId);
      } catch (error) {
        // The pointer is gone already; its pointerup still comes.
      }
      control.classList.add('held');
      press(keyChar);
    });
    const letGo = (event) => {
      if (event.pointerId !== holder) return;
      holder = null;
      control.classList.remove('held');
      release(keyChar);
    };
    control.addEventListener('pointerup', letGo);
    control.addEventListener('pointercancel', letGo);
    control.addEventListener('lostpointercapture', letGo);
    control.addEventListener('contextmenu', (event) => event.preventDefault());
  }
}

// Puts root's controls where layout says.
export function placeTouchControls(root, layout) {
  for (const control of root.querySelectorAll('[data-key]')) {
    const place = layout.controls[control.dataset.key];
    control.style.left = `${place.left}px`;
    control.style.top = `${place.top}px`;
    control.style.width = control.style.height = `${place.size}px`;
  }
}
