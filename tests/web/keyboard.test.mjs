// A desktop browser with a keyboard and a mouse: Tab and Shift+Tab move a visible focus
// through the screen's controls, Enter and Space activate, the app's keypad takes typed
// digits, arrows move in lists, the wheel scrolls, and Escape is back but for the exit
// question, where it is No.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {launch, open, root, screen, serve, waitFor, waitForText} from './support.mjs';

let server, browser, page;
before(async () => {
  server = await serve();
  browser = await launch({isMobile: false, hasTouch: false, viewport: {width: 900, height: 700}, deviceScaleFactor: 1});
  page = await open(browser.context, server.url);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const focused = () => page.evaluate(() => {
  const e = document.activeElement;
  return e && e.closest('#semantics') ? {text: e instanceof HTMLInputElement ? e.value : e.textContent,
                                          outline: getComputedStyle(e).outlineStyle,
                                          box: e.getBoundingClientRect().toJSON()} : null;
});

// Presses Tab (or Shift+Tab) until the control reading `text` has the focus.
async function tabTo(text, {back = false, most = 40} = {}) {
  for (let i = 0; i < most; ++i) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    const f = await focused();
    if (f && f.text === text) return f;
  }
  throw new Error(`Tab never reached "${text}"`);
}

// Waits until the accessible layer offers a control reading `text`.
const offered = (text) => page.waitForFunction((t) => window.velmora.semantics().some((p) => p.name === t &&
  p.role !== 'text'), text, {timeout: 8000});

test('the terms accepted and a calculation filled in from the keyboard alone', async () => {
  await waitForText(page, 'Accept');
  await offered('Accept');
  const accept = await tabTo('Accept');
  assert.equal(accept.outline, 'solid', 'the focus shows');
  fs.mkdirSync(path.join(root, 'build-web', 'shots'), {recursive: true});
  await page.screenshot({path: path.join(root, 'build-web', 'shots', 'keyboard-focus.png')});
  // It stands over the drawn button.
  const drawn = (await screen(page)).texts.find((t) => t.text === 'Accept');
  const centre = await page.evaluate(([x, y]) => window.velmora.toClient(x, y), [drawn.x + drawn.w / 2, drawn.y + drawn.h / 2]);
  assert.ok(centre.x > accept.box.left && centre.x < accept.box.right && centre.y > accept.box.top &&
            centre.y < accept.box.bottom, 'the focus is on the button');
  await tabTo('Decline');
  await tabTo('Accept', {back: true});
  await page.keyboard.press('Enter');
  await waitForText(page, 'OK');
  await offered('OK');
  await tabTo('OK');
  await page.keyboard.press(' ');  // Space activates too
  await waitForText(page, 'Conductor Ampacity');

  // Escape at home asks before leaving; on that question Escape is No.
  await page.keyboard.press('Escape');
  await waitFor(page, (s) => s.flags.Exit_Alert_Active, 'the exit alert');
  await offered('No');
  await page.keyboard.press('Escape');
  await waitFor(page, (s) => !s.flags.Exit_Alert_Active && !s.flags.User_Alert_Active, 'the alert to close');
  assert.equal(new URL(page.url()).origin, new URL(server.url).origin, 'still the app');

  // Arrows move down the list.
  await offered('Conductor Ampacity');
  await tabTo('Conductor Ampacity');
  await page.keyboard.press('ArrowDown');
  assert.equal((await focused()).text, 'Motor Full-Load Current');
  await page.keyboard.press('ArrowUp');
  assert.equal((await focused()).text, 'Conductor Ampacity');
  await page.keyboard.press('Enter');
  await waitForText(page, 'Close');  // the calculation's help, the first time
  await offered('Close');
  await tabTo('Close');
  await page.keyboard.press('Enter');
  await waitFor(page, (s) => !s.flags.Help_Window_Active && !s.flags.Help_Window_Transition, 'the help to close');

  // The amperage: its field opens the app's keypad, which takes typed digits.
  await waitForText(page, 'Amperage');
  await offered('0');
  await tabTo('0');
  await page.keyboard.press('Enter');
  await waitFor(page, (s) => s.flags.Keyboard_Active && !s.flags.Keyboard_Transition && !s.animating, 'the keypad');
  await page.keyboard.type('125.5');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Enter');  // Done
  await waitFor(page, (s) => !s.flags.Keyboard_Active && !s.flags.Keyboard_Transition, 'the keypad to close');
  await waitForText(page, '125');
  await page.keyboard.press('Escape');  // back to the home list
  await waitForText(page, 'Motor Full-Load Current');
});

test('a row\'s star is reached along the row, and pressing it keeps the focus on it', async () => {
  await offered('Motor Full-Load Current');
  await tabTo('Motor Full-Load Current');
  await page.keyboard.press('ArrowRight');
  assert.equal((await focused()).text, 'Add Motor Full-Load Current to favourites');
  await page.keyboard.press('ArrowDown');  // the next row's star
  assert.equal((await focused()).text, 'Add Circular Mils to favourites');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement?.textContent === 'Remove Circular Mils from favourites',
                             null, {timeout: 8000});
  await page.keyboard.press('ArrowLeft');
  assert.equal((await focused()).text, 'Circular Mils');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');  // and off again
  await page.waitForFunction(() => document.activeElement?.textContent === 'Add Circular Mils to favourites',
                             null, {timeout: 8000});
  assert.deepEqual(page.errors, []);
});

test('the wheel scrolls the home list, and it stays where the wheel left it', async () => {
  const before = await waitForText(page, 'Circular Mils');
  const at = await page.evaluate(([x, y]) => window.velmora.toClient(x, y), [before.x + before.w / 2, before.y + before.h / 2]);
  await page.mouse.move(at.x, at.y);
  await page.mouse.wheel(0, 120);
  await page.waitForTimeout(600);
  const moved = await waitFor(page, (s) => {
    const t = s.texts.find((x) => x.text === 'Circular Mils');
    return !s.animating && (!t || t.y < before.y - 60) ? (t || {y: -Infinity}) : null;
  }, 'the list to scroll');
  await page.waitForTimeout(800);
  const still = (await screen(page)).texts.find((x) => x.text === 'Circular Mils');
  assert.equal(still ? still.y : -Infinity, moved.y, 'no glide after the wheel');
  // Nothing was opened by the wheel.
  assert.ok(!(await screen(page)).flags.Calculator_Scene_Active);
  await page.mouse.wheel(0, -120);
  await waitFor(page, (s) => {
    const t = s.texts.find((x) => x.text === 'Circular Mils');
    return t && Math.abs(t.y - before.y) < 2 && !s.animating;
  }, 'the list back at its top');
  assert.deepEqual(page.errors, []);
});

test('a row activated while the wheel still moves the list opens that row, where it has moved to', async () => {
  await waitFor(page, (s) => !s.animating && s.texts.some((t) => t.text === 'Circular Mils'), 'the list at rest');
  const row = await waitForText(page, 'Motor Full-Load Current');
  const at = await page.evaluate(([x, y]) => window.velmora.toClient(x, y), [row.x + row.w / 2, row.y + row.h / 2]);
  // The wheel turned and a row activated in one go, before the wheel lets go (a click on
  // the focused element is what Enter does to it).
  await page.evaluate(({x, y}) => {
    const target = [...document.querySelectorAll('#semantics button')].find((b) => b.textContent === 'Circular Mils');
    target.focus();
    document.querySelector('canvas').dispatchEvent(new WheelEvent('wheel', {deltaY: 120, clientX: x, clientY: y,
                                                                           bubbles: true, cancelable: true}));
    target.click();
  }, at);
  // The help of the row that had the focus, not of one the list has moved under its place.
  await waitFor(page, (s) => s.flags.Help_Window_Active && s.texts.some((t) => t.text.startsWith('CIRCULAR MILS:')),
                'the calculation and its help');
  assert.deepEqual(page.errors, []);
});
