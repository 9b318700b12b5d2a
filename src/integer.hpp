// Unsigned integers of any length as arrays of 16-bit words, least significant
// word first. A handle is copied by value and shares its words; results go into
// storage the caller provides (each function says how much it needs) and are
// never written beyond the result's word count.
#pragma once

struct integer {
    unsigned short* words;
    int count;  // a capacity: leading zero words are allowed
};

integer create_integer(int count);  // the words are not cleared
void free_integer(integer x);       // clears, then releases the words
void set_zero_integer(integer x);
int is_zero_integer(integer x);
void copy_integer(integer source, integer target);
integer optimize_integer(integer x);

void add_integer(integer left, integer right, integer result);
void subtract_integer(integer left, integer right, integer result);
void multiply_small_integer(integer left, unsigned short factor, integer result);
void multiply_integer(integer left, integer right, integer result);
int compare_integers(integer left, integer right);
void shift_left_one_integer(integer x);
void shift_right_one_integer(integer x);
unsigned short mod_small_integer(integer x, unsigned short modulus);
void mod_integer(integer left, integer modulus, integer result);
void divide_small_integer(integer left, unsigned short divisor, integer result);

integer string_to_integer(const char* digits);
// Both return a new[] text the caller releases with delete[].
char* integer_to_string(integer x);  // leaves x at 0
char* integer_to_string_remain(integer x);
