roundtrip ok: 111 tokens
