// Signs compiled script files: the MD5 hex digest of the payload in a PKCS #1
// v1.5 type-1 block, raised to a 512-bit private exponent modulo a 512-bit
// modulus read from a key file, written into the file's signature slot.
// Nothing in the engine checks signatures; a signature is no reason to trust a script.
#pragma once

#include <cstddef>
#include <string>

#include "integer.hpp"

// The key read from a key file: filled by readkey, wiped by rsa_forget_key and
// after every rsa_sign_file. No key is built into the program.
extern unsigned char file_public_modulus[64];
extern unsigned char file_private_exponent[64];
// Two more key buffers that nothing reads or writes.
extern unsigned char release_modulus[64];
extern unsigned char user_public_modulus[64];
extern bool keyread;

// "" on success, else an error text.
std::string rsa_sign_file(const char* script, const char* keyfile);
std::string rsa_sign_file(const char* script);  // key file "key.kxk"
// The signature rsa_sign_file would write for a compiled script whose bytes
// after the header are payload: "" with the 64 bytes in signature, or an
// error text, as rsa_sign_file gives it, and signature untouched.
std::string rsa_sign_payload(const unsigned char* payload, size_t length, const char* keyfile,
                             unsigned char signature[64]);
// Never says a script is genuine: gives the hex digest a signature of the file
// would have to carry, or "" when the file cannot be read.
std::string rsa_verify_file(const char* script);

// Reads the key file unless a key is already in place; "" when it is.
std::string readkey(const char* path);
// Wipes the key buffers; the next readkey reads the file again.
void rsa_forget_key();
// A key file is two short lines; nothing beyond this many bytes is read.
const size_t rsaKeyFileLimit = 64 * 1024;
// The key file's text: two lines of 64 bytes, each as two hex digits and a
// separator. Writes the outputs only when both lines are complete.
bool rsa_parse_key(const unsigned char* text, size_t size, unsigned char modulus[64], unsigned char exponent[64]);

// Numbers are k-byte arrays, most significant byte first. Outputs are new[]
// arrays the caller releases with delete[].
int rsa_sign(unsigned char** out, const unsigned char* message, unsigned int length, const unsigned char* exponent,
             const unsigned char* modulus, unsigned int k);
void add_PKCS1_padding(unsigned char* block, const unsigned char* message, unsigned int length, bool random,
                       unsigned int k);
int remove_PKCS1_padding(unsigned char** out, const unsigned char* block, unsigned int length);
int pow_mod(unsigned char** out, const unsigned char* base, const unsigned char* exponent, const unsigned char* modulus,
            unsigned int k);
int rsa_decrypt(unsigned char** out, const unsigned char* cipher, const unsigned char* exponent,
                const unsigned char* modulus, unsigned int k);
int rsa_verify(unsigned char** out, const unsigned char* signature, const unsigned char* exponent,
               const unsigned char* modulus, unsigned int k);

integer hex_to_integer(const unsigned char* bytes, unsigned int k, unsigned int extra);
int integer_to_binary(unsigned char** out, integer value, int k);
std::string dechex(unsigned char byte);
unsigned char hexdec(const std::string& text);

void newh();  // allocation-failure handler: "OUT OF RAM", exit status 1
void rsaerror(char*);
