#include "cash/clientes_caixa.h"

#include "registry/clientes/clientes.h"

int32_t IndiceClienteCaixaPorCodigo(Valor codigo) { return ReturnIndexCliente_ByCodigo(codigo); }

bool LeiaClienteCaixa(int32_t indice, ClienteCaixa& c) {
    RegCliente r;
    if (!ReturnCliente_ByIndex(r, indice)) return false;
    c.Index = r.leia<"INDEXFIELD">();
    c.CodigoPemu = r.leia<"CODIGOPEMU">();
    c.Situacao = r.leia<"SITUACAO">();
    c.Nome = r.leia<"NOME">();
    c.Cpf = r.leia<"CNPJ">().startsWith(' ');
    c.Documento = c.Cpf ? r.leia<"CPF">() : r.leia<"CNPJ">();
    c.Contato = r.leia<"CONTATO">();
    c.Telefone = r.leia<"TELEFONE">();
    c.Saldo = r.leia<"SALDO">();
    return true;
}
