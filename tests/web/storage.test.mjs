// The documents shared by two tabs of the site (the installed app beside a browser tab):
// saves made in both are all kept and listed in both, a settings change in one is not
// undone by a change in the other, and a write of another tab made at the same moment
// without this tab's save does not lose that save.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {ampacityResults, launch, ready, root, serve, tapBar, tapPoint, tapText, waitFor, waitForText, withoutIsolation} from './support.mjs';

const documentKey = (name) => `velmora-documents/${name}.json`;

// A second (or first) tab of the same browser, once its first frame is out.
async function openTab(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(url);
  await ready(page);
  return page;
}

// The stored document as the browser holds it (what every tab reads).
async function stored(page, name) {
  const text = await page.evaluate((key) => localStorage.getItem(key), documentKey(name));
  return text === null ? null : JSON.parse(text);
}
async function savedNames(page) {
  const doc = await stored(page, 'Saved_Calculations');
  return (doc ?? []).flat().map((entry) => entry.Name).sort();
}

// From the home list to the ampacity form (the help closed the first time it shows).
async function ampacityForm(page, {firstTime = false} = {}) {
  await tapText(page, 'Conductor Ampacity');
  if (firstTime) {
    await tapText(page, 'Close');
    await waitFor(page, (s) => !s.flags.Help_Window_Active && !s.flags.Help_Window_Transition, 'the help to close');
  }
  await waitForText(page, 'Conductor Material');
}

// From the form to its results, with copper, 75 °C and 150 A chosen the first time.
async function results(page, {fill = false} = {}) {
  if (fill) return ampacityResults(page);
  await tapBar(page, 0.9);
  await waitFor(page, (s) => s.flags.Results_Window_Active && !s.flags.Results_Window_Transition, 'the results');
}

// In the results: Save, a name, Return; up to the alert that answers.
async function typeName(page, name) {
  await tapText(page, 'Save');
  await waitForText(page, 'Calculation Save Name:');
  const field = page.locator('#field');
  await field.waitFor({state: 'visible'});
  await field.fill(name);  // in place of the name last saved, which the field offers
}
async function saved(page) {
  await waitForText(page, 'Save Successful');
  await tapText(page, 'OK');
  await waitFor(page, (s) => !s.flags.Save_Calculation_Window_Active && !s.flags.User_Alert_Active, 'the save window to close');
  await tapText(page, 'Close');  // the results, back to the form
  await waitFor(page, (s) => !s.flags.Results_Window_Active && !s.flags.Results_Window_Transition, 'the results to close');
}
async function saveAs(page, name) {
  await results(page);
  await typeName(page, name);
  await page.keyboard.press('Enter');
  await saved(page);
}

// The names the load window lists, opened from the form.
async function loadWindowNames(page, expected) {
  await tapBar(page, 0.7);
  await waitForText(page, 'Load Calculation');
  const found = await waitFor(page, (s) => expected.every((name) => s.texts.some((t) => t.text === name)) && s,
                              `the load window to list ${expected.join(', ')}`);
  await tapText(page, 'Cancel');
  await waitFor(page, (s) => !s.flags.Load_Window_Active && !s.flags.Load_Window_Transition, 'the load window to close');
  return found.texts.filter((t) => expected.includes(t.text)).map((t) => t.text).sort();
}

// The settings list of the menu, with the value shown for each setting.
// The menu button, at the left end of the header bar along the visible area's top.
async function tapMenu(page) {
  const area = await page.evaluate(() => window.velmora.visibleArea());
  await tapPoint(page, area.x + 20, area.y + 24);
}
async function openSettings(page) {
  await tapMenu(page);
  await tapText(page, 'Settings');
  await waitForText(page, 'Measurement');
}
async function choose(page, shown, value, where = {}) {
  await tapText(page, shown, where);
  await tapText(page, value);
  await tapText(page, 'Save');
  await waitFor(page, (s) => !s.flags.Settings_Selection_Active && !s.flags.Settings_Selection_Transition,
                'the selection to close');
  await waitForText(page, value);
}
async function closeMenu(page) {
  await tapMenu(page);
  await waitFor(page, (s) => !s.flags.Main_Menu_Active && !s.flags.Main_Menu_Transition, 'the menu to close');
}

describe('Two tabs of Velmora on one browser\'s storage', () => {
  let server, browser, a, c;
  before(async () => {
    server = await serve();
    browser = await launch();
    await withoutIsolation(browser.context);
    a = await openTab(browser.context, server.url);
    await tapText(a, 'Accept');
    await tapText(a, 'OK');
    await ampacityForm(a, {firstTime: true});
    await results(a, {fill: true});
    await tapText(a, 'Close');
    // The second tab starts now and reads the documents once at start: everything tab A
    // saves from here on is written after that.
    c = await openTab(browser.context, server.url);
    await ampacityForm(c);
    await results(c, {fill: true});
    await tapText(c, 'Close');
    await waitFor(c, (s) => !s.flags.Results_Window_Active && !s.flags.Results_Window_Transition, 'the results to close');
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('saves made in each tab are all stored and listed in both load windows', async () => {
    await saveAs(a, 'Tab A feeder');
    await saveAs(c, 'Tab C feeder');
    assert.deepEqual(await savedNames(a), ['Tab A feeder', 'Tab C feeder']);
    const both = ['Tab A feeder', 'Tab C feeder'];
    assert.deepEqual(await loadWindowNames(a, both), both);
    assert.deepEqual(await loadWindowNames(c, both), both);
  });

  test('a tab beside a reload of the other: saves of both survive', async () => {
    await a.reload();
    await ready(a);
    await ampacityForm(a);
    await results(a, {fill: true});
    await tapText(a, 'Close');
    await waitFor(a, (s) => !s.flags.Results_Window_Active && !s.flags.Results_Window_Transition, 'the results to close');
    await saveAs(a, 'Reloaded A feeder');
    await saveAs(c, 'Beside C feeder');
    const all = ['Beside C feeder', 'Reloaded A feeder', 'Tab A feeder', 'Tab C feeder'];
    assert.deepEqual(await savedNames(c), all);
    assert.deepEqual(await loadWindowNames(a, all), all);
    assert.deepEqual(await loadWindowNames(c, all), all);
  });

  test('two saves at the same moment, one in each tab, are both kept', async () => {
    await results(a);
    await results(c);
    await typeName(a, 'Same moment A');
    await typeName(c, 'Same moment C');
    await Promise.all([a.keyboard.press('Enter'), c.keyboard.press('Enter')]);
    await saved(a);
    await saved(c);
    // Should one write have dropped the other's entry, its tab makes it again on hearing of it.
    await a.waitForFunction((key) => {
      const names = JSON.parse(localStorage.getItem(key)).flat().map((entry) => entry.Name);
      return names.includes('Same moment A') && names.includes('Same moment C');
    }, documentKey('Saved_Calculations'), {timeout: 8000});
    const both = ['Same moment A', 'Same moment C'];
    assert.deepEqual(await loadWindowNames(a, both), both);
    assert.deepEqual(await loadWindowNames(c, both), both);
  });

  test('a write another tab made without this tab\'s save, from what it had read, does not lose that save', async () => {
    // Tab C's view of the document before tab A saves: a write made from it, at the same
    // moment as A's, would carry nothing of A's save.
    const before = await c.evaluate((key) => ({doc: localStorage.getItem(key),
                                                stamp: localStorage.getItem('velmora-document-stamps/Saved_Calculations.json')}),
                                    documentKey('Saved_Calculations'));
    await saveAs(a, 'Guarded feeder');
    await c.evaluate(({key, doc, stamp}) => {
      const on = JSON.parse(stamp || 'null');
      const stale = JSON.parse(doc);
      stale.find((slot) => slot.length > 0).push({Name: 'Written over by C', Variables: []});
      localStorage.setItem(key, JSON.stringify(stale));
      localStorage.setItem('velmora-document-stamps/Saved_Calculations.json',
                           JSON.stringify({write: 'other-tab.1', on: on && on.write}));
    }, {key: documentKey('Saved_Calculations'), ...before});
    await c.waitForFunction((key) => JSON.parse(localStorage.getItem(key)).flat().some((e) => e.Name === 'Guarded feeder'),
                            documentKey('Saved_Calculations'), {timeout: 8000});
    const names = await savedNames(c);
    assert.ok(names.includes('Written over by C'), 'the other write is kept too');
    assert.ok(names.includes('Tab A feeder') && names.includes('Same moment C'));
  });

  test('a settings change in one tab is not undone by a change in the other, and shows there', async () => {
    await openSettings(a);
    await choose(a, 'Standard', 'Metric', {highest: true});  // the measurement's, above the text size's
    await openSettings(c);
    await waitForText(c, 'Metric');  // tab A's change, shown in tab C's list
    await choose(c, 'Fahrenheit', 'Celsius');
    const record = await stored(a, 'User_Settings');
    assert.equal(record.Measurement, 'Metric');
    assert.equal(record.Temperature, 'Celsius');
    assert.equal(record.Accepted, true);
    await closeMenu(a);
    await openSettings(a);
    await waitForText(a, 'Celsius');
    await waitForText(a, 'Metric');
    await closeMenu(a);
    await closeMenu(c);
    assert.deepEqual(a.errors, []);
    assert.deepEqual(c.errors, []);
  });
});

describe('Velmora with an unreadable document too big to copy in the room left', () => {
  let server, browser, page;
  before(async () => {
    server = await serve();
    browser = await launch();
    await withoutIsolation(browser.context);
    page = await openTab(browser.context, server.url);
    await tapText(page, 'Accept');
    await tapText(page, 'OK');
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('saving says what is in the way, moves it aside on request, and then saves', async () => {
    const big = 'not a list of slots: ' + 'x'.repeat(1024 * 1024);
    await page.evaluate(({key, big}) => {
      localStorage.setItem(key, big);
      // The origin's storage filled, then a little room made: enough for a new document,
      // far too little for a copy of the unreadable one.
      const chunk = 'f'.repeat(256 * 1024);
      for (let i = 0; ; ++i) {
        try { localStorage.setItem('filler-' + i, chunk); } catch { break; }
      }
      for (let size = 128 * 1024; size >= 1; size = Math.floor(size / 2)) {
        try { localStorage.setItem('filler-small-' + size, 'f'.repeat(size)); } catch { /* next */ }
      }
      localStorage.removeItem('filler-small-65536');
    }, {key: documentKey('Saved_Calculations'), big});
    await page.reload();
    await ready(page);
    await ampacityForm(page, {firstTime: true});
    await results(page, {fill: true});
    await typeName(page, 'Feeder after the move');
    await page.keyboard.press('Enter');
    await waitForText(page, 'Saving Is Blocked');
    const told = 'The file of the saved calculations, Saved_Calculations.json, cannot be read, and no copy of it could be kept aside';
    await waitFor(page, (s) => s.texts.some((t) => t.text.startsWith(told)), 'what stands in the way');
    const shots = path.join(root, 'build-web', 'shots');
    fs.mkdirSync(shots, {recursive: true});
    await page.screenshot({path: path.join(shots, 'save-blocked.png')});
    await tapText(page, 'Move');
    await waitForText(page, 'Moved Aside');
    await waitFor(page, (s) => s.texts.some((t) => t.text.includes('Saved_Calculations.unreadable.json')), 'the new name');
    await page.screenshot({path: path.join(shots, 'save-moved-aside.png')});
    await tapText(page, 'OK');
    await page.locator('#field').waitFor({state: 'visible'});
    await page.keyboard.press('Enter');
    await saved(page);
    const kept = await page.evaluate(() => localStorage.getItem('velmora-documents/Saved_Calculations.unreadable.json'));
    assert.equal(kept, big, 'the unreadable document, whole, under its new name');
    assert.deepEqual(await savedNames(page), ['Feeder after the move']);
    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.startsWith('filler-')) localStorage.removeItem(key);
    });
    assert.deepEqual(page.errors, []);
  });
});
