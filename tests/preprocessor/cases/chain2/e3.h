#error deep
