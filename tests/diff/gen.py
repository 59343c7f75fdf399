#!/usr/bin/env python3
"""Seeded generator of random, well-defined C99 programs for kelp.

Every program is built as a tree, then run by the interpreter in this file
with the target's integer semantics (8-bit signed char, 16-bit short and
int, 32-bit long, 64-bit long long).  Whenever the interpreter meets an
operation that would be undefined (signed overflow, division by zero, a
shift count out of range, ...), that node is switched to a form that is
defined for every value and the run starts again, so the final program is
free of undefined behaviour and its output is known exactly.

    gen.py SEED            writes the program for SEED to standard output
    gen.py SEED -e FILE    also writes the expected output to FILE
    gen.py SEED --host     writes the host variant (stdint types, explicit
                           conversions) used to check the interpreter
"""
import random
import sys

# ---------------------------------------------------------------- types


class CType:
    def __init__(self, name, bits, signed, rank, host):
        self.name, self.bits, self.signed, self.rank, self.host = name, bits, signed, rank, host

    def __repr__(self):
        return self.name

    def __deepcopy__(self, memo):
        return self  # the types are singletons compared by identity

    def wrap(self, v):
        v &= (1 << self.bits) - 1
        if self.signed and v >> (self.bits - 1):
            v -= 1 << self.bits
        return v

    def fits(self, v):
        return self.min() <= v <= self.max()

    def min(self):
        return -(1 << (self.bits - 1)) if self.signed else 0

    def max(self):
        return (1 << (self.bits - 1)) - 1 if self.signed else (1 << self.bits) - 1


SCHAR = CType('signed char', 8, True, 1, 'int8_t')
CHAR = CType('char', 8, True, 1, 'int8_t')
UCHAR = CType('unsigned char', 8, False, 1, 'uint8_t')
SHORT = CType('short', 16, True, 2, 'int16_t')
USHORT = CType('unsigned short', 16, False, 2, 'uint16_t')
INT = CType('int', 16, True, 3, 'int16_t')
UINT = CType('unsigned', 16, False, 3, 'uint16_t')
LONG = CType('long', 32, True, 4, 'int32_t')
ULONG = CType('unsigned long', 32, False, 4, 'uint32_t')
LLONG = CType('long long', 64, True, 5, 'int64_t')
ULLONG = CType('unsigned long long', 64, False, 5, 'uint64_t')
ALL_TYPES = [SCHAR, CHAR, UCHAR, SHORT, USHORT, INT, UINT, LONG, ULONG, LLONG, ULLONG]
UNSIGNED_OF = {8: UCHAR, 16: UINT, 32: ULONG, 64: ULLONG}
# Constructs the generator leaves out (set by run.py --avoid), to look past
# faults already known: 'll-index' (64-bit array indexes), 'llmin' (the
# constant LLONG_MIN), 'char-shift' (compound shifts of 8-bit objects by 8
# or more), 'nested-calls' (calls in the arguments of calls).
AVOID = set()
SUFFIX = {INT: '', UINT: 'u', LONG: 'L', ULONG: 'UL', LLONG: 'LL', ULLONG: 'ULL'}


def promote(t):
    if t.rank < INT.rank:
        return INT if INT.fits(t.min()) and INT.fits(t.max()) else UINT
    return t


def common(a, b):
    a, b = promote(a), promote(b)
    if a is b:
        return a
    if a.signed == b.signed:
        return a if a.rank > b.rank else b
    u, s = (a, b) if not a.signed else (b, a)
    if u.rank >= s.rank:
        return u
    if s.bits > u.bits:
        return s
    return UNSIGNED_OF[s.bits]


def host_wide(t):
    """Host type in which an operation of target type t cannot overflow."""
    if t.bits < 32:
        return 'int32_t' if t.signed else 'uint32_t'
    return t.host


class UB(Exception):
    def __init__(self, node):
        super().__init__()
        self.node = node


class Break(Exception):
    pass


class Continue(Exception):
    pass


class Return(Exception):
    def __init__(self, value):
        super().__init__()
        self.value = value


# ---------------------------------------------------------------- objects


class Obj:
    """A variable: scalar, array, struct or pointer."""

    def __init__(self, name, kind, ctype=None, n=0, fields=None, target=None, init=None):
        self.name, self.kind, self.ctype, self.n = name, kind, ctype, n
        self.fields, self.target, self.init = fields, target, init
        self.loopvar = False
        self.glob = False

    def alias(self):
        return self.target.alias() if self.kind == 'ptr' else self


# ---------------------------------------------------------------- expressions


class Node:
    safe = False

    def children(self):
        return []


class Const(Node):
    def __init__(self, v, t):
        self.v, self.t = t.wrap(v), t


class Read(Node):
    """Value of an lvalue."""

    def __init__(self, lv):
        self.lv, self.t = lv, lv.t

    def children(self):
        return self.lv.children()


class LVar(Node):
    def __init__(self, obj):
        self.obj, self.t = obj, obj.ctype


class LIndex(Node):
    """arr[(idx) & (n-1)] or p[(idx) & (n-1)] for a pointer to an array."""

    def __init__(self, obj, idx):
        self.obj, self.idx = obj, idx
        self.t = obj.alias().ctype

    def children(self):
        return [self.idx]


class LMember(Node):
    def __init__(self, obj, field):
        self.obj, self.field = obj, field
        self.t = dict(obj.alias().fields)[field]


class LDeref(Node):
    def __init__(self, obj):
        self.obj, self.t = obj, obj.alias().ctype


class Unary(Node):
    def __init__(self, op, a):
        self.op, self.a = op, a
        self.t = INT if op == '!' else promote(a.t)

    def children(self):
        return [self.a]


class Binary(Node):
    def __init__(self, op, a, b):
        self.op, self.a, self.b = op, a, b
        if op in ('<<', '>>'):
            self.t = promote(a.t)
        elif op in ('<', '<=', '>', '>=', '==', '!=', '&&', '||'):
            self.t = INT
        else:
            self.t = common(a.t, b.t)
        self.mask = False

    def children(self):
        return [self.a, self.b]


class Cond(Node):
    def __init__(self, c, a, b):
        self.c, self.a, self.b = c, a, b
        self.t = common(a.t, b.t)

    def children(self):
        return [self.c, self.a, self.b]


class Cast(Node):
    def __init__(self, t, a):
        self.t, self.a = t, a

    def children(self):
        return [self.a]


class Assign(Node):
    """lv = e, or lv op= e when op is given."""

    def __init__(self, lv, e, op=None):
        self.lv, self.e, self.op, self.t = lv, e, op, lv.t
        self.mask = False

    def children(self):
        return self.lv.children() + [self.e]


class IncDec(Node):
    def __init__(self, lv, op, post):
        self.lv, self.op, self.post, self.t = lv, op, post, lv.t

    def children(self):
        return self.lv.children()


class Call(Node):
    def __init__(self, fn, args):
        self.fn, self.args, self.t = fn, args, fn.ret

    def children(self):
        return list(self.args)


# ---------------------------------------------------------------- statements


class Stmt:
    pass


class ExprStmt(Stmt):
    def __init__(self, e):
        self.e = e


class Print(Stmt):
    def __init__(self, e):
        self.e = e


class If(Stmt):
    def __init__(self, c, then, els):
        self.c, self.then, self.els = c, then, els


class For(Stmt):
    def __init__(self, var, count, body):
        self.var, self.count, self.body = var, count, body


class While(Stmt):
    """var = 0; while (var < count) { var++; body }  (do-while when do_form)."""

    def __init__(self, var, count, body, do_form):
        self.var, self.count, self.body, self.do_form = var, count, body, do_form


class Jump(Stmt):
    """if (c) break;  or  if (c) continue;"""

    def __init__(self, c, kind):
        self.c, self.kind = c, kind


class Switch(Stmt):
    def __init__(self, e, cases, default):
        self.e, self.cases, self.default = e, cases, default  # cases: [(value, [stmts], brk)]


class Ret(Stmt):
    def __init__(self, e):
        self.e = e


class Func:
    def __init__(self, name, ret, params, locals_, body, pure):
        self.name, self.ret, self.params, self.locals = name, ret, params, locals_
        self.body, self.pure = body, pure


class Program:
    def __init__(self):
        self.globals, self.funcs, self.struct_fields = [], [], []
        self.main_locals, self.main_body = [], []


# ---------------------------------------------------------------- generator


class Scope:
    """What an expression may use: readable objects and writable ones."""

    def __init__(self, objs, funcs, allow_calls=True, allow_effects=True):
        self.objs, self.funcs = objs, funcs
        self.allow_calls, self.allow_effects = allow_calls, allow_effects


class Usage:
    """Objects read and written so far in one full expression."""

    def __init__(self):
        self.read, self.written, self.locked = set(), set(), set()


class Gen:
    def __init__(self, seed, size=1.0):
        self.r = random.Random(seed)
        self.size = size
        self.counter = 0
        self.prog = Program()

    def name(self, prefix):
        self.counter += 1
        return '%s%d' % (prefix, self.counter)

    def rtype(self):
        return self.r.choice(ALL_TYPES)

    def rvalue(self, t):
        c = self.r.random()
        if c < 0.25:
            v = self.r.choice([0, 1, -1, 2, t.max(), t.min(), t.max() - 1, t.min() + 1])
            if 'llmin' in AVOID and t.wrap(v) == LLONG.min():
                v += 1
            return v
        if c < 0.55:
            return self.r.randint(-20, 20)
        v = self.r.randint(t.min(), t.max())
        return v + 1 if 'llmin' in AVOID and t.wrap(v) == LLONG.min() else v

    def const(self, t=None):
        t = t or self.rtype()
        return Const(self.rvalue(t), t)

    # lvalues -----------------------------------------------------------
    def lvalue(self, scope, use, write, depth):
        cands = []
        for o in scope.objs:
            a = o.alias()
            if write and (o.loopvar or a in use.read or a in use.written or a in use.locked):
                continue
            if not write and a in use.written:
                continue
            cands.append(o)
        if not cands:
            return None
        o = self.r.choice(cands)
        a = o.alias()
        if a.kind == 'scalar':
            lv = LVar(o) if o.kind == 'scalar' else LDeref(o)
        elif a.kind == 'array':
            if self.r.random() < 0.3:
                idx = Const(self.r.randint(0, a.n - 1), self.r.choice([INT, UCHAR, LONG]))
            else:
                sub = Usage()
                sub.read, sub.written, sub.locked = use.read, use.written, use.locked | {a}
                idx = self.expr(Scope(scope.objs, scope.funcs, False, False), sub, depth + 1)
                if 'll-index' in AVOID and idx.t.bits == 64:
                    idx = Cast(self.r.choice([INT, UINT, LONG]), idx)
            lv = LIndex(o, idx)
        else:
            lv = LMember(o, self.r.choice(a.fields)[0])
        if not write:
            use.read.add(a)
        return lv

    # expressions -------------------------------------------------------
    def expr(self, scope, use, depth=0):
        leaf = depth >= 3 + int(self.size) or self.r.random() < 0.15 + 0.15 * depth
        if leaf:
            if self.r.random() < 0.35:
                return self.const()
            lv = self.lvalue(scope, use, False, depth)
            return Read(lv) if lv else self.const()
        c = self.r.random()
        if c < 0.45:
            op = self.r.choice(['+', '-', '*', '/', '%', '<<', '>>', '&', '|', '^',
                                '<', '<=', '>', '>=', '==', '!=', '&&', '||', '+', '-', '*'])
            a = self.expr(scope, use, depth + 1)
            if op in ('<<', '>>') and self.r.random() < 0.6:
                b = Const(self.r.randint(0, promote(a.t).bits - 1), self.r.choice([INT, UCHAR, LONG]))
            elif op in ('/', '%') and self.r.random() < 0.5:
                b = Const(self.r.choice([1, 2, 3, 7, 10, 16, 100, -3, 255, 1000]), self.rtype())
            else:
                b = self.expr(scope, use, depth + 1)
            return Binary(op, a, b)
        if c < 0.55:
            return Unary(self.r.choice(['-', '~', '!', '+', '-']), self.expr(scope, use, depth + 1))
        if c < 0.65:
            return Cast(self.rtype(), self.expr(scope, use, depth + 1))
        if c < 0.72:
            return Cond(self.expr(scope, use, depth + 1), self.expr(scope, use, depth + 1),
                        self.expr(scope, use, depth + 1))
        if c < 0.85 and scope.allow_effects:
            e = self.effect(scope, use, depth + 1)
            if e:
                return e
        if c < 0.93 and scope.allow_calls:
            pure = [f for f in scope.funcs if f.pure]
            if pure:
                f = self.r.choice(pure)
                inner = scope
                if 'nested-calls' in AVOID:
                    inner = Scope(scope.objs, scope.funcs, False, scope.allow_effects)
                return Call(f, [self.expr(inner, use, depth + 1) for _ in f.params])
        lv = self.lvalue(scope, use, False, depth)
        return Read(lv) if lv else self.const()

    def effect(self, scope, use, depth):
        lv = self.lvalue(scope, use, True, depth)
        if lv is None:
            return None
        a = lv.obj.alias()
        c = self.r.random()
        if c < 0.25:
            e = IncDec(lv, self.r.choice(['+', '-']), self.r.random() < 0.5)
        else:
            use.locked.add(a)
            if c < 0.55:
                rhs = self.expr(scope, use, depth + 1)
                e = Assign(lv, rhs)
            else:
                op = self.r.choice(['+', '-', '*', '/', '%', '<<', '>>', '&', '|', '^'])
                if op in ('<<', '>>'):
                    top = 7 if 'char-shift' in AVOID and lv.t.bits == 8 else promote(lv.t).bits - 1
                    rhs = Const(self.r.randint(0, top), self.r.choice([INT, UCHAR]))
                else:
                    rhs = self.expr(scope, use, depth + 1)
                e = Assign(lv, rhs, op)
            use.locked.discard(a)
        use.written.add(a)
        return e

    def full_expr(self, scope):
        return self.expr(scope, Usage())

    # statements --------------------------------------------------------
    def stmt(self, scope, depth, in_loop, loopvars, budget):
        c = self.r.random()
        if depth < 2 and c < 0.12:
            return If(self.full_expr(scope), self.block(scope, depth + 1, in_loop, loopvars, budget),
                      self.block(scope, depth + 1, in_loop, loopvars, budget) if self.r.random() < 0.5 else [])
        if depth < 2 and c < 0.24 and loopvars:
            var = loopvars.pop()
            count = self.r.randint(0, 5 if depth == 0 else 3)
            var.loopvar = True
            body = self.block(scope, depth + 1, True, loopvars, budget)
            if self.r.random() < 0.4:
                return For(var, count, body)
            return While(var, count, body, self.r.random() < 0.4)
        if depth < 2 and c < 0.30:
            return self.switch(scope, depth, in_loop, loopvars, budget)
        if in_loop and c < 0.36:
            return Jump(self.full_expr(scope), self.r.choice(['break', 'continue']))
        if c < 0.50:
            return Print(self.full_expr(scope))
        if c < 0.60 and scope.allow_effects:
            effs = [f for f in scope.funcs if not f.pure]
            if effs:
                call = self.call_effect(self.r.choice(effs), scope)
                if call:
                    return ExprStmt(call)
        use = Usage()
        e = self.effect(scope, use, 0)
        return ExprStmt(e if e else self.full_expr(scope))

    def call_effect(self, f, scope):
        args = []
        for p in f.params:
            if p.kind == 'ptr':
                targets = [o for o in scope.objs if o.kind == 'scalar' and o.ctype is p.target.ctype
                           and not o.loopvar and not o.glob]
                if not targets:
                    return None
                args.append(('addr', self.r.choice(targets)))
            else:
                args.append(self.expr(Scope(scope.objs, scope.funcs, True, False), Usage(), 1))
        return Call(f, args)

    def switch(self, scope, depth, in_loop, loopvars, budget):
        vals = self.r.sample(range(-2, 8), self.r.randint(1, 4))
        cases = [(v, self.block(scope, depth + 1, in_loop, loopvars, budget), self.r.random() < 0.7)
                 for v in vals]
        default = self.block(scope, depth + 1, in_loop, loopvars, budget) if self.r.random() < 0.6 else None
        e = Binary('&', self.full_expr(scope), Const(7, INT)) if self.r.random() < 0.7 else self.full_expr(scope)
        return Switch(e, cases, default)

    def block(self, scope, depth, in_loop, loopvars, budget):
        n = self.r.randint(1, max(1, 4 - depth))
        out = []
        for _ in range(n):
            if budget[0] <= 0:
                break
            budget[0] -= 1
            out.append(self.stmt(scope, depth, in_loop, loopvars, budget))
        return out

    # declarations -------------------------------------------------------
    def scalar(self, prefix, t=None):
        t = t or self.rtype()
        return Obj(self.name(prefix), 'scalar', t, init=self.rvalue(t))

    def array(self, prefix):
        t = self.rtype()
        n = self.r.choice([2, 4, 8])
        return Obj(self.name(prefix), 'array', t, n=n, init=[self.rvalue(t) for _ in range(n)])

    def struct(self, prefix):
        fields = self.prog.struct_fields
        return Obj(self.name(prefix), 'struct', fields=fields, init=[self.rvalue(t) for _, t in fields])

    def pointer(self, prefix, targets):
        tgt = self.r.choice(targets)
        return Obj(self.name(prefix), 'ptr', target=tgt)

    def objects(self, prefix, count):
        objs = []
        for _ in range(count):
            c = self.r.random()
            if c < 0.55:
                objs.append(self.scalar(prefix))
            elif c < 0.75:
                objs.append(self.array(prefix))
            elif c < 0.85:
                objs.append(self.struct(prefix))
            elif objs:
                objs.append(self.pointer(prefix, [o for o in objs if o.kind != 'ptr']))
        return objs

    def loop_vars(self, n):
        return [Obj(self.name('i'), 'scalar', self.r.choice([INT, UCHAR, LONG, UINT, SCHAR]), init=0)
                for _ in range(n)]

    def pure_func(self, funcs):
        ret = self.rtype()
        params = [Obj(self.name('a'), 'scalar', self.rtype()) for _ in range(self.r.randint(1, 3))]
        locals_ = [self.scalar('t') for _ in range(self.r.randint(0, 2))]
        objs = params + locals_
        scope = Scope(objs, funcs, True, True)
        body = []
        for _ in range(self.r.randint(0, 3)):
            e = self.effect(scope, Usage(), 1)
            if e:
                body.append(ExprStmt(e))
        if self.r.random() < 0.4:
            body.append(If(self.full_expr(scope), [Ret(self.full_expr(scope))], []))
        body.append(Ret(self.full_expr(scope)))
        return Func(self.name('f'), ret, params, locals_, body, True)

    def effect_func(self, funcs, glob_objs):
        t = self.rtype()
        p = Obj(self.name('p'), 'ptr', target=Obj('*', 'scalar', t))
        v = Obj(self.name('v'), 'scalar', self.rtype())
        locals_ = [self.scalar('t')]
        scope = Scope([p, v] + locals_ + glob_objs, funcs, True, True)
        budget = [4]
        body = self.block(scope, 1, False, [], budget)
        use = Usage()
        use.locked.add(p.alias())  # the value written last may read *p, not write it
        body.append(ExprStmt(Assign(LDeref(p), self.expr(scope, use, 1),
                                    self.r.choice([None, '+', '^', '-', '|']))))
        return Func(self.name('e'), None, [p, v], locals_, body, False)

    def program(self):
        p = self.prog
        p.struct_fields = [('m%d' % k, self.rtype()) for k in range(self.r.randint(2, 5))]
        p.globals = self.objects('g', self.r.randint(3, 7))
        for o in p.globals:
            o.glob = True
        funcs = []
        for _ in range(self.r.randint(0, 3)):
            funcs.append(self.pure_func(list(funcs)))
        glob_data = [o for o in p.globals]
        for _ in range(self.r.randint(0, 2)):
            funcs.append(self.effect_func(list(funcs), glob_data))
        p.funcs = funcs
        p.main_locals = self.objects('l', self.r.randint(2, 6))
        loopvars = self.loop_vars(4)
        scope = Scope(p.globals + p.main_locals + loopvars, funcs)
        budget = [int(14 * self.size)]
        body = []
        while budget[0] > 0:
            budget[0] -= 1
            body.append(self.stmt(scope, 0, False, loopvars, budget))
        p.main_locals += [v for v in scope.objs if v.loopvar or v in loopvars]
        p.main_locals = list(dict.fromkeys(p.main_locals))
        p.main_body = body
        return p


# ---------------------------------------------------------------- interpreter


class Interp:
    STEP_LIMIT = 200000

    def __init__(self, prog):
        self.prog = prog
        self.out = []
        self.steps = 0
        self.glob = {}
        for o in prog.globals:
            self.glob[o] = self.initial(o, {})

    def initial(self, o, frame):
        if o.kind == 'scalar':
            return o.ctype.wrap(o.init or 0)
        if o.kind == 'array':
            return [o.ctype.wrap(v) for v in o.init]
        if o.kind == 'struct':
            return {f: t.wrap(v) for (f, t), v in zip(o.fields, o.init)}
        return None  # a pointer has no storage of its own

    def resolve(self, frame, o):
        """Storage and object an object name (or pointer) designates."""
        while o.kind == 'ptr':
            key = '&' + o.name
            if key in frame:
                return frame[key]
            o = o.target
        return (frame if o in frame else self.glob), o

    def cell(self, frame, lv):
        """Container and key of an lvalue."""
        store, a = self.resolve(frame, lv.obj)
        if isinstance(lv, LVar) or isinstance(lv, LDeref):
            return store, a
        if isinstance(lv, LIndex):
            i = self.ev(frame, lv.idx)
            return store[a], i & (a.n - 1)
        return store[a], lv.field

    def load(self, frame, lv):
        c, k = self.cell(frame, lv)
        return c[k]

    def store(self, frame, lv, v):
        c, k = self.cell(frame, lv)
        c[k] = lv.t.wrap(v)
        return c[k]

    def step(self):
        self.steps += 1
        if self.steps > self.STEP_LIMIT:
            raise RuntimeError('step limit')

    def ev(self, frame, n):
        self.step()
        if isinstance(n, Const):
            return n.v
        if isinstance(n, Read):
            return self.load(frame, n.lv)
        if isinstance(n, Unary):
            v = self.ev(frame, n.a)
            if n.op == '!':
                return int(v == 0)
            if n.op == '+':
                return n.t.wrap(v)
            if n.op == '~':
                return n.t.wrap(~v)
            if n.t.signed and not n.safe and not n.t.fits(-v):
                raise UB(n)
            return n.t.wrap(-v)
        if isinstance(n, Binary):
            return self.binary(frame, n)
        if isinstance(n, Cond):
            return n.t.wrap(self.ev(frame, n.a) if self.ev(frame, n.c) else self.ev(frame, n.b))
        if isinstance(n, Cast):
            return n.t.wrap(self.ev(frame, n.a))
        if isinstance(n, Assign):
            if n.op is None:
                return self.store(frame, n.lv, self.ev(frame, n.e))
            old = self.load(frame, n.lv)
            v = self.arith(n, n.op, old, self.ev(frame, n.e), n.lv.t, n.e.t)
            return self.store(frame, n.lv, v)
        if isinstance(n, IncDec):
            old = self.load(frame, n.lv)
            pt = promote(n.lv.t)
            v = old + 1 if n.op == '+' else old - 1
            if pt.signed and not pt.fits(v) and not n.safe:
                raise UB(n)
            new = self.store(frame, n.lv, pt.wrap(v))
            return old if n.post and not n.safe else new
        if isinstance(n, Call):
            return self.call(frame, n)
        raise AssertionError(n)

    def binary(self, frame, n):
        op = n.op
        if op == '&&':
            return int(bool(self.ev(frame, n.a)) and bool(self.ev(frame, n.b)))
        if op == '||':
            return int(bool(self.ev(frame, n.a)) or bool(self.ev(frame, n.b)))
        a = self.ev(frame, n.a)
        b = self.ev(frame, n.b)
        if op in ('<', '<=', '>', '>=', '==', '!='):
            ct = common(n.a.t, n.b.t)
            a, b = ct.wrap(a), ct.wrap(b)
            return int({'<': a < b, '<=': a <= b, '>': a > b, '>=': a >= b,
                        '==': a == b, '!=': a != b}[op])
        return self.arith(n, op, a, b, n.a.t, n.b.t)

    def arith(self, n, op, a, b, at, bt):
        """a op b with the usual conversions; n is the node to fix on UB."""
        if op in ('<<', '>>'):
            t = promote(at)
            a = t.wrap(a)
            if n.mask:
                b &= t.bits - 1
            if not 0 <= b < t.bits:
                raise UB(n)
            if op == '>>':
                return t.wrap(a >> b)
            v = a << b
            if t.signed and not n.safe and (a < 0 or not t.fits(v)):
                raise UB(n)
            return t.wrap(v)
        t = common(at, bt)
        a, b = t.wrap(a), t.wrap(b)
        if op in ('/', '%'):
            if b == 0 or (t.signed and a == t.min() and b == -1):
                raise UB(n)
            q = abs(a) // abs(b)
            if (a < 0) != (b < 0):
                q = -q
            return t.wrap(q if op == '/' else a - q * b)
        v = {'+': a + b, '-': a - b, '*': a * b, '&': a & b, '|': a | b, '^': a ^ b}[op]
        if t.signed and not t.fits(v) and not n.safe:
            raise UB(n)
        return t.wrap(v)

    def call(self, frame, n):
        f = n.fn
        newf = {}
        for p, a in zip(f.params, n.args):
            if isinstance(a, tuple):
                tgt = a[1]
                store = frame if tgt in frame else self.glob
                newf['&' + p.name] = (store, tgt)
            else:
                newf[p] = p.ctype.wrap(self.ev(frame, a))
        for o in f.locals:
            newf[o] = self.initial(o, newf)
        try:
            self.run(newf, f.body)
        except Return as r:
            return f.ret.wrap(r.value)
        return 0

    def run(self, frame, stmts):
        for s in stmts:
            self.ex(frame, s)

    def ex(self, frame, s):
        self.step()
        if isinstance(s, ExprStmt):
            self.ev(frame, s.e)
        elif isinstance(s, Print):
            v = self.ev(frame, s.e)
            self.out.append(format_value(v, s.e.t))
        elif isinstance(s, If):
            self.run(frame, s.then if self.ev(frame, s.c) else s.els)
        elif isinstance(s, For) or isinstance(s, While):
            self.loop(frame, s)
        elif isinstance(s, Jump):
            if self.ev(frame, s.c):
                raise Break() if s.kind == 'break' else Continue()
        elif isinstance(s, Switch):
            self.switch(frame, s)
        elif isinstance(s, Ret):
            raise Return(self.ev(frame, s.e))
        else:
            raise AssertionError(s)

    def loop(self, frame, s):
        t = s.var.ctype
        frame[s.var] = 0
        first = isinstance(s, While) and s.do_form
        while first or frame[s.var] < s.count:
            first = False
            if isinstance(s, While):
                frame[s.var] = t.wrap(frame[s.var] + 1)
            try:
                self.run(frame, s.body)
            except Break:
                return
            except Continue:
                pass
            if isinstance(s, For):
                frame[s.var] = t.wrap(frame[s.var] + 1)

    def switch(self, frame, s):
        v = self.ev(frame, s.e)
        t = promote(s.e.t)
        start = None
        for k, (cv, _, _) in enumerate(s.cases):
            if t.wrap(cv) == v:
                start = k
        blocks = [(body, brk) for _, body, brk in s.cases]
        if start is None:
            if s.default is None:
                return
            blocks, start = [(s.default, True)], 0
        try:
            for body, brk in blocks[start:]:
                self.run(frame, body)
                if brk:
                    return
            if s.default is not None and blocks[-1][0] is not s.default:
                self.run(frame, s.default)
        except Break:
            return

    def main(self):
        frame = {}
        for o in self.prog.main_locals:
            frame[o] = self.initial(o, frame)
        self.run(frame, self.prog.main_body)
        for o in self.prog.globals + self.prog.main_locals:
            store = frame if o in frame else self.glob
            for path, t in object_cells(o):
                v = store[o]
                for k in path:
                    v = v[k]
                self.out.append(format_value(v, t))
        return self.out


def object_cells(o):
    """(path, type) of every value an object holds, for the final dump."""
    if o.kind == 'scalar':
        return [((), o.ctype)]
    if o.kind == 'array':
        return [((k,), o.ctype) for k in range(o.n)]
    if o.kind == 'struct':
        return [((f,), t) for f, t in o.fields]
    return []


def format_value(v, t):
    bits = 16 if t.bits <= 16 else t.bits
    return '%0*x' % (bits // 4, v & ((1 << bits) - 1))


def fix(node, r):
    """Make node defined for all operand values."""
    if isinstance(node, Binary) or (isinstance(node, Assign) and node.op):
        op = node.op
        if op in ('/', '%'):
            t = node.b.t if isinstance(node, Binary) else node.e.t
            c = Const(r.choice([1, 2, 3, 5, 9, 13]), t)
            if isinstance(node, Binary):
                node.b = c
            else:
                node.e = c
        elif op in ('<<', '>>') and not node.mask:
            node.mask = True
        else:
            node.safe = True
    else:
        node.safe = True


def finalize(prog, seed):
    """Run the program, fixing undefined operations until it is clean."""
    r = random.Random(seed ^ 0x5eed)
    for _ in range(500):
        try:
            return Interp(prog).main()
        except UB as u:
            fix(u.node, r)
    raise RuntimeError('cannot make program defined')


# ---------------------------------------------------------------- C output


class Emitter:
    """Writes the target program, or with host=True the host check variant."""

    def __init__(self, prog, host=False):
        self.prog, self.host = prog, host
        self.lines = []

    def ty(self, t):
        return t.host if self.host else t.name

    def cast(self, t, s):
        return '((%s)%s)' % (self.ty(t), s)

    def const(self, n):
        t, v = n.t, n.v
        if self.host:
            lit = '%dLL' % v if v != LLONG.min() else '(-9223372036854775807LL-1)'
            if t is ULLONG:
                lit = '%dULL' % v
            return self.cast(t, lit)
        if t in SUFFIX:
            suf = SUFFIX[t]
            if v == t.min() and t.signed:
                return '(-%d%s-1)' % (t.max(), suf)
            if v < 0:
                return '(-%d%s)' % (-v, suf)
            return ('0x%x%s' % (v, suf)) if v > 9 and v % 3 == 0 else '%d%s' % (v, suf)
        if v < 0:
            return '((%s)-%d)' % (t.name, -v)
        return '((%s)%d)' % (t.name, v)

    def lv(self, n):
        o = n.obj
        if isinstance(n, LVar):
            return o.name
        if isinstance(n, LDeref):
            return '(*%s)' % o.name
        if isinstance(n, LIndex):
            return '%s[(%s) & %d]' % (o.name, self.e(n.idx), o.alias().n - 1)
        sep = '->' if o.kind == 'ptr' else '.'
        return '%s%s%s' % (o.name, sep, n.field)

    def e(self, n):
        if isinstance(n, Const):
            return self.const(n)
        if isinstance(n, Read):
            return self.lv(n.lv)
        if isinstance(n, Unary):
            return self.unary(n)
        if isinstance(n, Binary):
            return self.binary(n)
        if isinstance(n, Cond):
            if self.host:
                return '(%s ? %s : %s)' % (self.e(n.c), self.cast(n.t, self.e(n.a)), self.cast(n.t, self.e(n.b)))
            return '(%s ? %s : %s)' % (self.e(n.c), self.e(n.a), self.e(n.b))
        if isinstance(n, Cast):
            return self.cast(n.t, self.e(n.a))
        if isinstance(n, Assign):
            return self.assign(n)
        if isinstance(n, IncDec):
            return self.incdec(n)
        if isinstance(n, Call):
            args = []
            for a in n.args:
                args.append('&%s' % a[1].name if isinstance(a, tuple) else self.e(a))
            return '%s(%s)' % (n.fn.name, ', '.join(args))
        raise AssertionError(n)

    def unary(self, n):
        a = self.e(n.a)
        if n.op == '!':
            return '(!%s)' % a
        if self.host:
            w = host_wide(n.t)
            if n.safe or not n.t.signed:
                w = host_wide(UNSIGNED_OF[n.t.bits])
            return self.cast(n.t, '(%s((%s)%s))' % (n.op, w, a))
        if n.safe:
            u = UNSIGNED_OF[n.t.bits]
            return self.cast(n.t, '(%s%s)' % (n.op, self.cast(u, a)))
        return '(%s%s)' % (n.op, a)

    def operands(self, op, a, b, at, bt, t, safe, mask):
        """Text of 'a op b' (a, b already written) for the target or host."""
        if op in ('<<', '>>'):
            pt = promote(at)
            if mask:
                b = '(%s & %d)' % (b, pt.bits - 1)
            if self.host:
                w = host_wide(UNSIGNED_OF[pt.bits]) if (op == '<<' or not pt.signed) else host_wide(pt)
                return self.cast(pt, '((%s)%s %s (int)%s)' % (w, self.cast(pt, a), op, b))
            if safe:
                return self.cast(pt, '(%s %s %s)' % (self.cast(UNSIGNED_OF[pt.bits], a), op, b))
            return '(%s %s %s)' % (a, op, b)
        if self.host:
            ct = common(at, bt)
            if op in ('/', '%', '<', '<=', '>', '>=', '==', '!='):
                res = '(%s %s %s)' % (self.cast(ct, a), op, self.cast(ct, b))
                return res if op not in ('/', '%') else self.cast(ct, res)
            w = host_wide(UNSIGNED_OF[ct.bits]) if (safe or not ct.signed) else host_wide(ct)
            return self.cast(ct, '((%s)%s %s (%s)%s)' % (w, self.cast(ct, a), op, w, self.cast(ct, b)))
        if safe:
            u = UNSIGNED_OF[t.bits]
            return self.cast(t, '(%s %s %s)' % (self.cast(u, a), op, self.cast(u, b)))
        return '(%s %s %s)' % (a, op, b)

    def binary(self, n):
        a, b = self.e(n.a), self.e(n.b)
        if n.op in ('&&', '||'):
            return '(%s %s %s)' % (a, n.op, b)
        return self.operands(n.op, a, b, n.a.t, n.b.t, n.t, n.safe, n.mask)

    def assign(self, n):
        lv = self.lv(n.lv)
        if n.op is None:
            if self.host:
                return '(%s = %s)' % (lv, self.cast(n.t, self.e(n.e)))
            return '(%s = %s)' % (lv, self.e(n.e))
        if self.host or n.safe or n.mask:
            rt = promote(n.t) if n.op in ('<<', '>>') else common(n.t, n.e.t)
            val = self.operands(n.op, lv, self.e(n.e), n.t, n.e.t, rt, n.safe, n.mask)
            return '(%s = %s)' % (lv, self.cast(n.t, val))
        return '(%s %s= %s)' % (lv, n.op, self.e(n.e))

    def incdec(self, n):
        lv = self.lv(n.lv)
        op = n.op * 2
        if n.safe:
            pt = promote(n.t)
            one = '1' if not self.host else '(%s)1' % self.ty(pt)
            val = self.cast(n.t, '(%s %s %s)' % (self.cast(UNSIGNED_OF[pt.bits], lv), n.op, one))
            return '(%s = %s)' % (lv, val)
        if self.host:
            pt = promote(n.t)
            val = self.cast(n.t, '((%s)%s %s 1)' % (host_wide(pt), lv, n.op))
            if n.post:
                return '({ %s _o = %s; %s = %s; _o; })' % (self.ty(n.t), lv, lv, val)
            return '(%s = %s)' % (lv, val)
        return '(%s%s)' % (lv, op) if n.post else '(%s%s)' % (op, lv)

    # statements ----------------------------------------------------------
    def out(self, ind, text):
        self.lines.append('  ' * ind + text)

    def print_call(self, t, text):
        if t.bits <= 16:
            return 'pw(%s);' % self.cast(UINT, text)
        if t.bits == 32:
            return 'pl(%s);' % self.cast(ULONG, text)
        return 'pq(%s);' % self.cast(ULLONG, text)

    def stmts(self, ind, ss):
        for s in ss:
            self.stmt(ind, s)

    def stmt(self, ind, s):
        if isinstance(s, ExprStmt):
            self.out(ind, '%s;' % self.e(s.e))
        elif isinstance(s, Print):
            self.out(ind, self.print_call(s.e.t, self.e(s.e)))
        elif isinstance(s, If):
            self.out(ind, 'if (%s) {' % self.e(s.c))
            self.stmts(ind + 1, s.then)
            if s.els:
                self.out(ind, '} else {')
                self.stmts(ind + 1, s.els)
            self.out(ind, '}')
        elif isinstance(s, For):
            v = s.var.name
            self.out(ind, 'for (%s = 0; %s < %d; %s++) {' % (v, v, s.count, v))
            self.stmts(ind + 1, s.body)
            self.out(ind, '}')
        elif isinstance(s, While):
            v = s.var.name
            self.out(ind, '%s = 0;' % v)
            self.out(ind, 'do {' if s.do_form else 'while (%s < %d) {' % (v, s.count))
            self.out(ind + 1, '%s++;' % v)
            self.stmts(ind + 1, s.body)
            self.out(ind, '} while (%s < %d);' % (v, s.count) if s.do_form else '}')
        elif isinstance(s, Jump):
            self.out(ind, 'if (%s) %s;' % (self.e(s.c), s.kind))
        elif isinstance(s, Switch):
            self.switch(ind, s)
        elif isinstance(s, Ret):
            self.out(ind, 'return %s;' % self.e(s.e))
        else:
            raise AssertionError(s)

    def switch(self, ind, s):
        self.out(ind, 'switch (%s) {' % self.e(s.e))
        pt = promote(s.e.t)
        for v, body, brk in s.cases:
            lab = self.const(Const(v, pt))
            self.out(ind, 'case %s: {' % lab)
            self.stmts(ind + 1, body)
            if brk:
                self.out(ind + 1, 'break;')
            self.out(ind, '}')
        if s.default is not None:
            self.out(ind, 'default: {')
            self.stmts(ind + 1, s.default)
            self.out(ind, '}')
        self.out(ind, '}')

    def decl(self, ind, o, static=''):
        if o.kind == 'scalar':
            self.out(ind, '%s%s %s = %s;' % (static, self.ty(o.ctype), o.name,
                                             self.const(Const(o.init or 0, o.ctype))))
        elif o.kind == 'array':
            vals = ', '.join(self.const(Const(v, o.ctype)) for v in o.init)
            self.out(ind, '%s%s %s[%d] = { %s };' % (static, self.ty(o.ctype), o.name, o.n, vals))
        elif o.kind == 'struct':
            vals = ', '.join(self.const(Const(v, t)) for (_, t), v in zip(o.fields, o.init))
            self.out(ind, '%sstruct S %s = { %s };' % (static, o.name, vals))
        else:
            a = o.target
            if a.kind == 'scalar':
                self.out(ind, '%s%s *%s = &%s;' % (static, self.ty(a.ctype), o.name, a.name))
            elif a.kind == 'array':
                self.out(ind, '%s%s *%s = %s;' % (static, self.ty(a.ctype), o.name, a.name))
            else:
                self.out(ind, '%sstruct S *%s = &%s;' % (static, o.name, a.name))

    def func(self, f):
        params = []
        for p in f.params:
            if p.kind == 'ptr':
                params.append('%s *%s' % (self.ty(p.target.ctype), p.name))
            else:
                params.append('%s %s' % (self.ty(p.ctype), p.name))
        ret = self.ty(f.ret) if f.ret else 'void'
        self.out(0, 'static %s %s(%s) {' % (ret, f.name, ', '.join(params)))
        for o in f.locals:
            self.decl(1, o)
        self.stmts(1, f.body)
        self.out(0, '}')

    def program(self):
        p = self.prog
        if self.host:
            self.out(0, '#include <stdint.h>')
        self.out(0, 'int putchar(int);')
        self.out(0, 'static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }')
        self.out(0, 'static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); '
                    'putchar(hd(v >> 4)); putchar(hd(v)); }')
        self.out(0, 'static void pw(unsigned v) { pw4(v); putchar(10); }')
        self.out(0, 'static void pl4(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); }')
        self.out(0, 'static void pl(unsigned long v) { pl4(v); putchar(10); }')
        self.out(0, 'static void pq(unsigned long long v) { pl4((unsigned long)(v >> 32)); '
                    'pl4((unsigned long)v); putchar(10); }')
        if self.host:
            self.lines = [ln.replace('unsigned long long', 'uint64_t').replace('unsigned long', 'uint32_t')
                          .replace('unsigned', 'uint16_t') for ln in self.lines]
            self.lines[1] = 'int putchar(int);'
        fields = ' '.join('%s %s;' % (self.ty(t), f) for f, t in p.struct_fields)
        self.out(0, 'struct S { %s };' % fields)
        for o in p.globals:
            self.decl(0, o)
        for f in p.funcs:
            self.func(f)
        self.out(0, 'int main(void) {')
        for o in p.main_locals:
            self.decl(1, o)
        self.stmts(1, p.main_body)
        for o in p.globals + p.main_locals:
            for path, t in object_cells(o):
                ref = o.name
                if o.kind == 'array':
                    ref = '%s[%d]' % (o.name, path[0])
                elif o.kind == 'struct':
                    ref = '%s.%s' % (o.name, path[0])
                self.out(1, self.print_call(t, ref))
        self.out(1, 'return 0;')
        self.out(0, '}')
        return '\n'.join(self.lines) + '\n'


def generate(seed, size=1.0):
    """(program, expected output lines) for a seed."""
    for attempt in range(20):
        prog = Gen(seed * 1000 + attempt, size).program()
        try:
            out = finalize(prog, seed)
        except RuntimeError:
            continue
        return prog, out
    raise RuntimeError('no program for seed %d' % seed)


def main(argv):
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('seed', type=int)
    ap.add_argument('-e', '--expected', help='write the expected output here')
    ap.add_argument('--host', action='store_true', help='write the host check variant')
    ap.add_argument('--size', type=float, default=1.0)
    args = ap.parse_args(argv)
    prog, out = generate(args.seed, args.size)
    sys.stdout.write(Emitter(prog, args.host).program())
    if args.expected:
        with open(args.expected, 'w') as f:
            f.write(''.join(line + '\n' for line in out))


if __name__ == '__main__':
    main(sys.argv[1:])
