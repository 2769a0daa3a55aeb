#pragma once
// What the customer tests share: the registry tests' station (a folder of its own, a fixed clock,
// files written byte for byte) and customers made from a few fields.
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "registry/cadastros_teste.h"

inline RegCliente cliente(int32_t indice, const char* nome, int64_t codigo, const char* cnpj = "",
                          const char* cpf = "", int32_t codigoPemu = 0) {
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(indice);
    c.grave<"NOME">(QString::fromUtf8(nome));
    c.grave<"RAZAOSOCIAL">(QString::fromUtf8(nome));
    c.grave<"CODIGO">(Valor::deInteiro(codigo));
    c.grave<"CNPJ">(QString::fromLatin1(cnpj));
    c.grave<"CPF">(QString::fromLatin1(cpf));
    c.grave<"CODIGOPEMU">(codigoPemu ? codigoPemu : indice * 10);
    return c;
}

class ClientesTeste : public CadastrosTeste {
protected:
    ClientesTeste() { configClientes() = ConfigClientes(); }
    ~ClientesTeste() override { configClientes() = ConfigClientes(); }

    // The customers through the maintenance's writer, then the three indexes rebuilt.
    void cadastre(std::initializer_list<RegCliente> clientes) {
        escreva<LayoutCliente>("CLIENTES.DAT", clientes);
        RecrieIndicesClientesComProgresso();
    }
};
