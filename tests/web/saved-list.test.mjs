// The home list's stars and the list of every saved calculation, in Chromium held as a
// phone: a star read and activated as a screen reader does, kept over a reload; a
// calculation saved at a moment of the page's clock, found in the list with its date,
// searched with the browser's keyboard and opened with its values; both turned to
// landscape.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {ampacityResults, launch, open, phone, ready, root, screen, serve, tapBar, tapPoint, tapText, waitFor,
        waitForText} from './support.mjs';

const shots = path.join(root, 'build-web', 'shots', 'saved-list');
let server, browser, page, layer;
before(async () => {
  fs.mkdirSync(shots, {recursive: true});
  server = await serve();
  // A place five hours behind UTC on the day the clock is set to.
  browser = await launch({timezoneId: 'America/Chicago'});
  page = browser.context.pages()[0] || await browser.context.newPage();
  await page.clock.setFixedTime(new Date('2026-03-14T14:26:00Z'));
  page = await open(browser.context, server.url);
  layer = page.locator('#semantics');
  await tapText(page, 'Accept');
  await tapText(page, 'OK');
  await waitForText(page, 'Conductor Ampacity');
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The buttons of each item of the home list, as the accessible layer holds them, with
// the headings of its groups between them.
const items = () => page.evaluate(() => [...document.querySelectorAll('#semantics h2, #semantics [role=listitem]')]
  .map((e) => e.tagName === 'H2' ? ['heading: ' + e.textContent]
    : [...e.querySelectorAll('button')].map((b) => b.textContent)));
async function itemsUntil(test, what) {
  for (let i = 0; i < 80; ++i) {
    await page.evaluate(() => window.velmora.semantics());
    const now = await items();
    if (test(now)) return now;
    await page.waitForTimeout(100);
  }
  throw new Error(`the list never showed ${what}: ${JSON.stringify(await items())}`);
}

test('each row reads its name then its star, and a star keeps a calculation at the top over a reload', async () => {
  const first = await itemsUntil((l) => l.length > 2, 'its rows');
  assert.deepEqual(first.slice(0, 2), [['Conductor Ampacity', 'Add Conductor Ampacity to favourites'],
                                       ['Motor Full-Load Current', 'Add Motor Full-Load Current to favourites']]);
  await page.screenshot({path: path.join(shots, 'home-stars-portrait.png')});
  // Activated as assistive technology does: a click on its element.
  await layer.getByRole('button', {name: 'Add Circular Mils to favourites', exact: true}).dispatchEvent('click');
  // Its row stays where it was, its star now filled (the group it joined is above it).
  await itemsUntil((l) => l.some((i) => i[1] === 'Remove Circular Mils from favourites'), 'the star filled');
  await page.reload();
  await ready(page);
  await waitForText(page, 'Favourites');
  const starred = await itemsUntil((l) => l[0] && l[0][0] === 'heading: Favourites', 'the Favourites group');
  assert.deepEqual(starred.slice(0, 4), [['heading: Favourites'], ['Circular Mils', 'Remove Circular Mils from favourites'],
                                         ['heading: All Calculations'],
                                         ['Conductor Ampacity', 'Add Conductor Ampacity to favourites']]);
  await page.screenshot({path: path.join(shots, 'home-favourite-portrait.png')});
  await page.setViewportSize({width: phone.height, height: phone.width});
  await waitForText(page, 'Saved Calculations');
  await page.screenshot({path: path.join(shots, 'home-favourite-landscape.png')});
  await page.setViewportSize({width: phone.width, height: phone.height});
  await waitForText(page, 'Saved Calculations');
  assert.deepEqual(page.errors, []);
});

test('a saved calculation is listed with the date it was saved, found by name and opened with its values', async () => {
  await tapText(page, 'Conductor Ampacity', {lowest: true});
  await tapText(page, 'Close');  // the calculation's help, the first time
  await waitFor(page, (s) => !s.flags.Help_Window_Active && !s.flags.Help_Window_Transition, 'the help to close');
  await ampacityResults(page);
  await tapText(page, 'Save');
  await waitForText(page, 'Calculation Save Name:');
  await page.locator('#field').waitFor({state: 'visible'});
  await page.keyboard.type('Shop feeder');
  await page.keyboard.press('Enter');
  await waitForText(page, 'Save Successful');
  await tapText(page, 'OK');
  // Stored with the page's clock and the place's offset.
  const stored = await page.evaluate(() => Object.values(localStorage).find((v) => v.includes('Shop feeder')));
  assert.match(stored, /"Saved": ?"2026-03-14T09:26:00-05:00"/);

  await waitFor(page, (s) => !s.flags.User_Alert_Active && !s.flags.User_Alert_Transition, 'the alert to close');
  await tapText(page, 'Close');  // the results window
  await waitFor(page, (s) => !s.flags.Results_Window_Active && !s.flags.Results_Window_Transition, 'the results to close');
  await tapBar(page, 0.1);  // back home
  await tapText(page, 'Saved Calculations');
  await waitForText(page, 'Shop feeder');
  assert.ok((await screen(page)).texts.some((t) => t.text === 'Conductor Ampacity  ·  2026-03-14 09:26'), 'its date');
  await page.screenshot({path: path.join(shots, 'saved-list-portrait.png')});
  await page.setViewportSize({width: phone.height, height: phone.width});
  await waitForText(page, 'Shop feeder');
  await page.screenshot({path: path.join(shots, 'saved-list-landscape.png')});
  await page.setViewportSize({width: phone.width, height: phone.height});
  await waitForText(page, 'Shop feeder');

  // The search, typed with the browser's keyboard into the input over the field.
  const search = await page.evaluate(() => window.velmora.semantics().find((p) => p.name === 'Saved List Search'));
  assert.ok(search, 'the search field is offered');
  await tapPoint(page, search.tx, search.ty);
  await page.locator('#field').waitFor({state: 'visible'});
  await page.keyboard.type('kitchen');
  await waitForText(page, 'No saved calculation matches');
  for (let i = 0; i < 'kitchen'.length; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('shop');
  await waitForText(page, 'Shop feeder');
  await tapText(page, 'Shop feeder');
  await waitForText(page, 'Copper');
  const s = await screen(page);
  assert.ok(s.texts.some((t) => t.text === '150'), 'the amperage came back');
  assert.ok(!s.flags.Load_Calculation_Window_Active, 'the list has gone');
  assert.deepEqual(page.errors, []);
});
