// Files stored without compression as one ZIP archive (the records' download), with the CRC-32
// each entry carries. Plain functions over bytes.

const CRC_TABLE = Array.from({ length: 256 }, (_, index) => {
  let value = index;
  for (let bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320 ^ (value >>> 1) : value >>> 1;
  return value >>> 0;
});

// The CRC-32 of bytes (a Uint8Array), as ZIP and PNG use it.
export function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

// files ({ name, bytes }, names in UTF-8) as a ZIP archive whose entries are dated when (local
// time, to two seconds, as ZIP keeps it).
export function zipFiles(files, when) {
  const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  const date = ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  const parts = [];
  const directory = [];
  let offset = 0;
  for (const file of files) {
    const name = new TextEncoder().encode(file.name);
    const crc = crc32(file.bytes);
    const header = new DataView(new ArrayBuffer(30));
    const central = new DataView(new ArrayBuffer(46));
    // From `at` on, both records hold: version 2.0 needed, UTF-8 names, stored, time, date,
    // CRC, both sizes and the name's length.
    const describe = (view, signature, at) => {
      view.setUint32(0, signature, true);
      view.setUint16(at, 20, true);
      view.setUint16(at + 2, 0x0800, true);
      view.setUint16(at + 6, time, true);
      view.setUint16(at + 8, date, true);
      view.setUint32(at + 10, crc, true);
      view.setUint32(at + 14, file.bytes.length, true);
      view.setUint32(at + 18, file.bytes.length, true);
      view.setUint16(at + 22, name.length, true);
    };
    describe(header, 0x04034b50, 4);
    describe(central, 0x02014b50, 6);
    central.setUint16(4, 20, true);  // made by version 2.0
    central.setUint32(42, offset, true);
    parts.push(header, name, file.bytes);
    directory.push(central, name);
    offset += 30 + name.length + file.bytes.length;
  }
  const size = directory.reduce((sum, part) => sum + part.byteLength, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, size, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...directory, end], { type: "application/zip" });
}
