// The official JS clients of the hosted backend against the dev backend over a
// real PostgreSQL with the migrations: if these clients understand its
// answers, the program's own client and the hosted project agree with it too.
// Run by tst_rest_client_js, which starts the backend and hands over its
// address, key and two accounts in the environment.

import { before, test } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { PostgrestClient } from '@supabase/postgrest-js';
import { createClient } from '@supabase/supabase-js';

const url = process.env.WARMIKA_BACKEND_URL;
const anonKey = process.env.WARMIKA_ANON_KEY;
const password = process.env.WARMIKA_PASSWORD;
const emails = [process.env.WARMIKA_EMAIL_A, process.env.WARMIKA_EMAIL_B];

const clientOptions = { auth: { persistSession: false, autoRefreshToken: false } };
const sessions = [];

function restAs(session) {
  return new PostgrestClient(`${url}/rest/v1`, {
    headers: { apikey: anonKey, Authorization: `Bearer ${session ? session.access_token : anonKey}` },
  });
}

function product(id, name, sellPrice, extra = {}) {
  return {
    id, name, sku: null, unit: 'pcs', cost_price: Math.floor(sellPrice / 2), sell_price: sellPrice,
    created_at: 1700000000, updated_at: 1700000000, ...extra,
  };
}

function movement(id, productId, qtyChange) {
  return {
    id, product_id: productId, variant_id: null, qty_change: qtyChange, type: 'sale',
    ref_type: null, ref_id: null, note: null, created_at: 1700000000, device_id: 'till-1',
  };
}

before(async () => {
  for (const email of emails) {
    const supabase = createClient(url, anonKey, clientOptions);
    const { data, error } = await supabase.auth.signInWithPassword({ email, password });
    assert.equal(error, null);
    sessions.push(data.session);
  }
});

test('sign-in, the current user, refresh and sign-out through supabase-js', async () => {
  const supabase = createClient(url, anonKey, clientOptions);
  const wrong = await supabase.auth.signInWithPassword({ email: emails[0], password: 'salah-sandi' });
  assert.equal(wrong.error.status, 400);
  assert.equal(wrong.error.code, 'invalid_credentials');
  assert.equal(wrong.error.message, 'Invalid login credentials');

  const { data, error } = await supabase.auth.signInWithPassword({ email: emails[0], password });
  assert.equal(error, null);
  assert.equal(data.user.email, emails[0]);
  assert.equal(data.user.id, sessions[0].user.id);

  const current = await supabase.auth.getUser();
  assert.equal(current.error, null);
  assert.equal(current.data.user.id, data.user.id);

  const refreshed = await supabase.auth.refreshSession();
  assert.equal(refreshed.error, null);
  assert.notEqual(refreshed.data.session.refresh_token, data.session.refresh_token);

  assert.equal((await supabase.auth.signOut()).error, null);
  assert.equal((await supabase.auth.getSession()).data.session, null);
});

test('the update check reads app_config with the public key', async () => {
  const supabase = createClient(url, anonKey, clientOptions);
  const { data, error, status } = await supabase
    .from('app_config')
    .select('key,value')
    .in('key', ['latest_version', 'latest_download_url']);
  assert.equal(error, null);
  assert.equal(status, 200);
  assert.deepEqual(data, [{ key: 'latest_version', value: '3.0.1' }]);
});

test('an upsert on the id that merges, answered minimally, then read back with filters', async () => {
  const db = restAs(sessions[0]);
  const prefix = randomUUID().slice(0, 8);
  const rows = [
    product(`${prefix}-teh`, `${prefix} Teh`, 4000, { sku: 'TEH' }),
    product(`${prefix}-kopi`, `${prefix} Kopi`, 5000),
    product(`${prefix}-gula`, `${prefix} Gula, 1 kg`, 16000, { sku: 'GULA' }),
  ];
  const pushed = await db.from('products').upsert(rows, { onConflict: 'id' });
  assert.equal(pushed.error, null);
  assert.equal(pushed.status, 201);
  assert.equal(pushed.data, null);

  const picked = await db
    .from('products')
    .select('id,name,sell_price,shop_id')
    .in('name', [`${prefix} Teh`, `${prefix} Gula, 1 kg`, `${prefix} Kopi`])
    .gte('sell_price', 4500)
    .order('sell_price', { ascending: false })
    .limit(5);
  assert.equal(picked.error, null);
  assert.deepEqual(picked.data.map((row) => row.name), [`${prefix} Gula, 1 kg`, `${prefix} Kopi`]);
  assert.ok(picked.data.every((row) => row.shop_id === sessions[0].user.id));

  const withoutSku = await db
    .from('products')
    .select('name')
    .is('sku', null)
    .in('id', rows.map((row) => row.id));
  assert.deepEqual(withoutSku.data, [{ name: `${prefix} Kopi` }]);

  const page = await db
    .from('products')
    .select('name', { count: 'exact' })
    .neq('sell_price', 0)
    .in('id', rows.map((row) => row.id))
    .not('sku', 'is', null)
    .order('name', { ascending: true, nullsFirst: false })
    .range(1, 5);
  assert.equal(page.error, null);
  assert.equal(page.count, 2);
  assert.deepEqual(page.data, [{ name: `${prefix} Teh` }]);
});

test('pushed again: ignored duplicates stay, merged ones change and move on', async () => {
  const db = restAs(sessions[0]);
  const id = randomUUID();
  const created = await db.from('products').insert(product(id, 'Susu', 10000)).select('server_seq');
  assert.equal(created.error, null);
  assert.equal(created.status, 201);
  const firstPosition = created.data[0].server_seq;

  const ignored = await db
    .from('products')
    .upsert([product(id, 'Susu', 11000)], { onConflict: 'id', ignoreDuplicates: true });
  assert.equal(ignored.error, null);
  let stored = await db.from('products').select('sell_price,server_seq').eq('id', id);
  assert.deepEqual(stored.data, [{ sell_price: 10000, server_seq: firstPosition }]);

  const merged = await db
    .from('products')
    .upsert([product(id, 'Susu', 12000)], { onConflict: 'id' })
    .select();
  assert.equal(merged.error, null);
  assert.equal(merged.data.length, 1);
  stored = await db.from('products').select('sell_price,server_seq').gt('server_seq', firstPosition).eq('id', id);
  assert.equal(stored.data.length, 1);
  assert.equal(stored.data[0].sell_price, 12000);
});

test('a row written once is pulled by position and never merged', async () => {
  const db = restAs(sessions[0]);
  const productId = randomUUID();
  const before = await db.from('stock_movements').select('server_seq').order('server_seq', { ascending: false }).limit(1);
  const since = before.data.length ? before.data[0].server_seq : 0;
  const batch = [movement(randomUUID(), productId, -2), movement(randomUUID(), productId, -1)];
  const pushed = await db
    .from('stock_movements')
    .upsert(batch, { onConflict: 'id', ignoreDuplicates: true });
  assert.equal(pushed.error, null);
  const replay = await db
    .from('stock_movements')
    .upsert(batch, { onConflict: 'id', ignoreDuplicates: true });
  assert.equal(replay.error, null);

  const pulled = await db
    .from('stock_movements')
    .select('*')
    .gt('server_seq', since)
    .order('server_seq', { ascending: true })
    .limit(100);
  assert.deepEqual(pulled.data.map((row) => row.id), batch.map((row) => row.id));

  const merged = await db.from('stock_movements').upsert([batch[0]], { onConflict: 'id' });
  assert.equal(merged.status, 403);
  assert.equal(merged.error.code, '42501');
});

test('row-level security as the client reports it', async () => {
  const id = randomUUID();
  const own = await restAs(sessions[0]).from('products').upsert([product(id, 'Milik A', 1000)], { onConflict: 'id' });
  assert.equal(own.error, null);

  const taken = await restAs(sessions[1])
    .from('products')
    .upsert([product(id, 'Milik B', 1)], { onConflict: 'id', ignoreDuplicates: true });
  assert.equal(taken.status, 403);
  assert.equal(taken.data, null);
  assert.equal(taken.error.code, '42501');
  assert.match(taken.error.message, /row-level security policy for table "products"/);

  const seenByB = await restAs(sessions[1]).from('products').select('id').eq('id', id);
  assert.deepEqual(seenByB.data, []);

  const anonymous = await restAs(null).from('products').select('*');
  assert.equal(anonymous.status, 401);
  assert.equal(anonymous.error.code, '42501');
  assert.equal(anonymous.error.message, 'permission denied for table products');

  const stillA = await restAs(sessions[0]).from('products').select('name').eq('id', id);
  assert.deepEqual(stillA.data, [{ name: 'Milik A' }]);
});

test('errors keep the REST layer\'s body', async () => {
  const db = restAs(sessions[0]);
  const missingTable = await db.from('tidak_ada').select('*');
  assert.equal(missingTable.status, 404);
  assert.equal(missingTable.error.code, 'PGRST205');

  const badColumn = await db.from('products').select('id,rahasia');
  assert.equal(badColumn.status, 400);
  assert.equal(badColumn.error.code, '42703');

  const incomplete = await db.from('products').insert({ id: randomUUID(), name: 'Tanpa harga' });
  assert.equal(incomplete.status, 400);
  assert.equal(incomplete.error.code, '23502');
  // The failing row is not shown: row-level security hides it in the error too.
  assert.equal(incomplete.error.details, null);
  assert.match(incomplete.error.message, /null value in column "cost_price"/);
});
