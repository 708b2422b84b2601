// The screen as a screen reader meets it: the accessibility tree of the terms, the home
// list, a form, the keypad and a result shows their texts and controls, and a calculation
// is done through that tree alone (each control activated as a screen reader's double tap
// does, each screen read from the tree), giving the result velmora calc gives; held
// upright and turned on its side.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {launch, nativeCalc, open, phone, root, serve} from './support.mjs';

const rating = '75°C (167°F) Table 310.16';
const snapshots = path.join(root, 'build-web', 'shots', 'accessibility');
let server;
before(async () => {
  fs.mkdirSync(snapshots, {recursive: true});
  server = await serve();
});
after(async () => {
  await server?.close();
});

// The accessible layer of a page, and the ways a screen reader's user goes through it.
function reader(page, orientation) {
  const layer = page.locator('#semantics');
  // The tree once it has stopped changing (a screen slides in before it settles).
  async function settled() {
    let previous = null;
    for (let i = 0; i < 60; ++i) {
      const now = await layer.ariaSnapshot();
      if (now === previous) return now;
      previous = now;
      await page.waitForTimeout(250);
    }
    throw new Error('the accessibility tree never settled');
  }
  const control = (name) => layer.getByRole('button', {name, exact: true});
  const field = (name) => layer.getByRole('textbox', {name, exact: true});
  // Activates a control as assistive technology does (a click on its element), once the
  // screen has settled, and waits for the tree to show what comes next.
  async function activate(target, next) {
    const element = typeof target === 'string' ? control(target) : target;
    await element.last().waitFor({state: 'attached', timeout: 10000});
    await settled();
    await element.last().dispatchEvent('click');  // the last of the same name: the front-most
    if (next) await next.first().waitFor({state: 'attached', timeout: 10000});
  }
  async function snapshot(name) {
    const tree = await settled();
    fs.writeFileSync(path.join(snapshots, `${name}-${orientation}.yaml`), tree + '\n');
    return tree;
  }
  return {layer, settled, control, field, activate, snapshot};
}

// What Chromium hands a screen reader for the element a locator finds: its role, name
// and value in the browser's own accessibility tree.
async function platformNode(page, locator) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await locator.evaluate((e) => e.setAttribute('data-probe', '1'));
    const {root: doc} = await cdp.send('DOM.getDocument', {depth: 0});
    const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: doc.nodeId, selector: '[data-probe]'});
    const {nodes} = await cdp.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
    await locator.evaluate((e) => e.removeAttribute('data-probe'));
    const node = nodes.find((n) => !n.ignored);
    return {role: node.role.value, name: node.name.value, value: node.value?.value};
  } finally {
    await cdp.detach();
  }
}

for (const [orientation, viewport] of [['portrait', {width: phone.width, height: phone.height}],
                                       ['landscape', {width: phone.height, height: phone.width}]]) {
  test(`${orientation}: the accessibility tree shows each screen's texts and controls, and a calculation is done ` +
       'through it alone', async () => {
    const browser = await launch({viewport});
    try {
      const page = await open(browser.context, server.url);
      const {layer, control, field, activate, snapshot, settled} = reader(page, orientation);
      await control('Accept').waitFor({state: 'attached', timeout: 10000});
      const terms = await snapshot('terms');
      assert.match(terms, /heading "Terms and Conditions"/);
      assert.match(terms, /paragraph: Velmora is a reference aid\./);
      assert.match(terms, /button "Accept"\n- button "Decline"/);

      await activate('Accept', control('OK'));
      await activate('OK', control('Conductor Ampacity'));
      const home = await snapshot('home');
      // Each row: its name, then its star.
      assert.match(home, /- list:\n {2}- listitem:\n {4}- button "Conductor Ampacity"\n {4}- button "Add Conductor Ampacity to favourites"\n {2}- listitem:\n {4}- button "Motor Full-Load Current"/);
      assert.match(home, /button "Saved Calculations"/);
      assert.match(home, /button "Menu"/);

      await activate('Conductor Ampacity', control('Close'));
      await activate('Close', control('Conductor Material: No Selection'));
      const form = await snapshot('form');
      // A list's choice is a button naming its label and choice; a number is a text field
      // named by its label, holding its value.
      for (const wanted of ['paragraph: Conductor Material', 'button "Conductor Material: No Selection"',
                            'button "User List Help for Conductor Material"', 'textbox "Amperage": "0"']) {
        assert.ok(form.includes(wanted), wanted);
      }
      assert.ok(!/button "Amperage/.test(form), 'the number is no button');
      assert.deepEqual(await platformNode(page, field('Amperage')), {role: 'textbox', name: 'Amperage', value: '0'});

      await activate('Conductor Material: No Selection', control('Copper'));
      await activate('Copper', control('Conductor Material: Copper'));
      await activate('Insulation Rating (Derating): No Selection', control(rating));
      await activate(rating, control(/^Insulation Rating \(Derating\): 75°C/));
      await activate(field('Amperage'), control('Done'));
      const keypad = await snapshot('keypad');
      assert.match(keypad, /heading "Amperage Input"/);
      // The value being typed is read, not offered as a button beside the keypad's own 0.
      assert.match(keypad, /- paragraph: "?0"?\n/);
      assert.equal(keypad.match(/button "0"/g).length, 1, 'one 0 key');
      for (const key of ['1', '9', '.', 'Delete', 'Done']) assert.ok(keypad.includes(`button "${key}"`), key);
      for (const key of ['1', '5', '0']) await activate(key);
      await activate('Done', field('Amperage'));
      await settled();
      assert.equal(await field('Amperage').inputValue(), '150');
      assert.ok((await settled()).includes('textbox "Amperage": "150"'));

      // The results: the bar's button, found by its name in the tree.
      await activate('Results', layer.getByRole('heading', {name: 'Conductor Ampacity Results'}));
      const result = await snapshot('result');
      assert.match(result, /heading "Conductor Ampacity Results"/);
      assert.match(result, /button "Email"/);
      // The answer first, then the working with the inputs: the command line's text after the
      // calculation's name.
      const answer = await layer.getByRole('paragraph').filter({hasText: /^Use /}).first().textContent();
      const read = await layer.getByRole('paragraph').filter({hasText: 'Results:'}).first().textContent();
      const expected = nativeCalc('Conductor Ampacity', {'Conductor Material': 'Copper',
                                                         'Insulation Rating (Derating)': rating, 'Amperage': '150'});
      assert.equal(answer, 'Use 1/0 copper');
      assert.equal('Conductor Ampacity\n\n' + answer + '\n\n' + read, expected);
      // It was read out when it showed, the answer first.
      assert.equal(await page.locator('#announce').textContent(), answer + '\n\n' + read);
      assert.equal(await page.locator('#announce').getAttribute('aria-live'), 'polite');
      await page.screenshot({path: path.join(snapshots, `result-${orientation}.png`)});

      // Back home, the calculation is under Recent: the groups' names are headings, each
      // over a list of its own rows, not buttons.
      await activate('Close', field('Amperage'));
      await page.goBack();
      await control('Motor Full-Load Current').first().waitFor({state: 'attached', timeout: 10000});
      const grouped = await snapshot('home-grouped');
      assert.match(grouped, /- heading "Recent" \[level=2\]\n- list:\n {2}- listitem:\n {4}- button "Conductor Ampacity"/);
      assert.match(grouped, /- heading "All Calculations" \[level=2\]\n- list:/);
      assert.ok(!/button "(Recent|All Calculations)"/.test(grouped), 'no heading is a button');
      assert.deepEqual(page.errors, []);
    } finally {
      await browser.close();
    }
  });
}
