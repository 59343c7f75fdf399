/* Pastes token pairs, several of which form no single token. */
#define CAT(a,b) a##b
CAT(/,*) CAT(/,/) CAT(L, "s") CAT(%:, %:) CAT(<,:) CAT(.,.) CAT(-, >) CAT(x, 1.5e) CAT(,)
