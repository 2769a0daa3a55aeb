#pragma once
// The seller identification dialog ("   Identificação do(a) vendedor(a)"): the seller types his
// employee code (and his password when the caller asks for it). The register's responsible and
// operator may be refused as sellers, and a document opened by one seller keeps him. The rules
// without a screen; frmvendas_vendedorid.h shows them.
#include <QString>
#include <QStringList>

#include <cstdint>

// What the sales screen tells the dialog.
struct ContextoVendedor {
    bool telaVendas = false;           // the sales screen exists
    bool modoPV = false;               // a pre-sale or comanda terminal
    bool naoPermitirOperador = false;  // ID_VENDEDOR.NAOPERMITIROPERADOR
    bool obrigatoria = false;          // ID_VENDEDOR.OBRIGATORIA
    int32_t responsavel = 0, operador = 0;  // record indexes of the register's responsible and operator
    int32_t codigoPemuVendedorTela = 0;     // the item seller the sales screen shows
    QString nomeVendedorTela;
};

class IdentificacaoVendedor {
public:
    enum class Campo { Codigo, Senha };
    IdentificacaoVendedor(bool pedirSenha, const ContextoVendedor& contexto);

    // The code as typed (digits only, at most 3): the name follows it.
    void digiteCodigo(const QString& texto);
    void digiteSenha(const QString& texto) { senha_ = texto; }
    void CodigoEnter();
    void CodigoEsc();
    void SenhaEnter() { Confirme(); }
    void SenhaEsc();
    void Sair();
    void Confirme();

    QString Codigo() const { return codigo_; }
    QString NomeFUNC() const { return nome_; }
    bool senhaVisivel() const { return pedirSenha_; }
    Campo foco() const { return foco_; }
    bool codigoSelecionado() const { return codigoSelecionado_; }
    bool fechado() const { return fechado_; }
    int resultado() const { return resultado_; }

    // The chosen seller; 0 and empty until confirmed.
    int32_t indice() const { return indice_; }
    int32_t codigo() const { return codigoEscolhido_; }
    int32_t codigoPemu() const { return codigoPemu_; }
    QString nome() const { return nomeEscolhido_; }

    QString ReturnNomeByCodigo(int32_t codigo) const;
    int32_t ReturnIndexByCodigo(int32_t codigo) const;
    int32_t ReturnCodigoPemuByIndex(int32_t indice) const;

private:
    void avance();
    void recuse(const QString& texto);
    void feche(int resultado);

    bool pedirSenha_;
    ContextoVendedor c_;
    QStringList indices_, codigosPemu_, codigos_, nomes_;
    QString codigo_, nome_, senha_;
    Campo foco_ = Campo::Codigo;
    bool codigoSelecionado_ = false, fechado_ = false;
    int resultado_ = 0;
    int32_t indice_ = 0, codigoEscolhido_ = 0, codigoPemu_ = 0;
    QString nomeEscolhido_;
};

// Shows the dialog; the seller's record index (0 none) with his name and codes.
int32_t IdentifiqueVendedor(bool pedirSenha, QString& nome, int32_t& codigo, int32_t& codigoPemu);
