#include "sales/vendedor_id.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "payment/escolhas_pagamento.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "sales/frmvendas_vendedorid.h"
#include "sales/tela_vendas.h"

IdentificacaoVendedor::IdentificacaoVendedor(bool pedirSenha, const ContextoVendedor& contexto)
    : pedirSenha_(pedirSenha), c_(contexto) {
    ListeFuncionarios(false, indices_, codigosPemu_, codigos_, nomes_);
}

QString IdentificacaoVendedor::ReturnNomeByCodigo(int32_t codigo) const {
    const qsizetype i = codigos_.indexOf(QString::number(codigo));
    return i < 0 ? QString() : nomes_.value(i).trimmed();
}

int32_t IdentificacaoVendedor::ReturnIndexByCodigo(int32_t codigo) const {
    const qsizetype i = codigos_.indexOf(QString::number(codigo));
    return i < 0 ? 0 : TextoToInteiro(indices_.value(i));
}

int32_t IdentificacaoVendedor::ReturnCodigoPemuByIndex(int32_t indice) const {
    const qsizetype i = indices_.indexOf(QString::number(indice));
    return i < 0 ? 0 : TextoToInteiro(codigosPemu_.value(i));
}

void IdentificacaoVendedor::digiteCodigo(const QString& texto) {
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit() && digitos.size() < 3) digitos += c;
    codigo_ = digitos;
    codigoSelecionado_ = false;
    const int32_t n = TextoToInteiro(codigo_);
    nome_ = n < 1 ? QString() : ReturnNomeByCodigo(n);
}

void IdentificacaoVendedor::avance() {
    if (!pedirSenha_) {
        Confirme();
        return;
    }
    foco_ = Campo::Senha;
}

void IdentificacaoVendedor::CodigoEnter() {
    if (fechado_) return;
    if (codigo_.isEmpty()) {
        const int32_t escolhido = EscolhaFuncionarioPagamento(QString());
        RegFuncionario f;
        if (escolhido <= 0 || !ReturnFuncionario_ByIndex(f, escolhido)) return;
        digiteCodigo(QString::number(f.leia<"CODIGO">()));
        avance();
        return;
    }
    const int32_t n = TextoToInteiro(codigo_);
    if (n > 0 && nome_.isEmpty()) {
        MostreInformacao(QStringLiteral("Nenhum vendedor com o código informado foi encontrado!"));
        codigoSelecionado_ = true;
        return;
    }
    avance();
}

void IdentificacaoVendedor::CodigoEsc() { Sair(); }

void IdentificacaoVendedor::SenhaEsc() {
    foco_ = Campo::Codigo;
    codigoSelecionado_ = true;
}

void IdentificacaoVendedor::Sair() {
    if (!fechado_) feche(2);
}

void IdentificacaoVendedor::recuse(const QString& texto) {
    TfrmMyTimerDialog::MostreAtencao(texto);
    nome_.clear();
}

void IdentificacaoVendedor::Confirme() {
    if (fechado_) return;
    const int32_t codigo = TextoToInteiro(codigo_);
    const int32_t indice = ReturnIndexByCodigo(codigo);
    if (indice <= 0) {
        MostreInformacao(QStringLiteral("Identifique um(a) vendedor(a) válido!"));
        foco_ = Campo::Codigo;
        codigoSelecionado_ = true;
        return;
    }
    const int32_t codigoPemu = ReturnCodigoPemuByIndex(indice);
    if (c_.telaVendas && !c_.modoPV) {
        if (c_.naoPermitirOperador && indice == c_.responsavel) {
            recuse(QStringLiteral("ATENÇÃO\r\rO(a) funcionário(a) responsável pelo caixa NÃO pode ser identificado(a) "
                                  "como vendedor(a)!"));
            return;
        }
        if (c_.naoPermitirOperador && indice == c_.operador) {
            recuse(QStringLiteral("ATENÇÃO\r\rO(a) funcionário(a) operador(a) do caixa NÃO pode ser identificado(a) "
                                  "como vendedor(a)!"));
            return;
        }
        if (c_.obrigatoria && c_.codigoPemuVendedorTela > 0 && codigoPemu != c_.codigoPemuVendedorTela) {
            recuse(QStringLiteral("ATENÇÃO\r\rA identificação do vendedor não poderá ser alterada, pois o cupom foi aberto "
                                  "pelo(a) funcionário(a) ") +
                   c_.nomeVendedorTela);
            return;
        }
    }
    if (pedirSenha_) {
        RegFuncionario f;
        if (!ReturnFuncionario_ByCodigo(f, codigo)) {
            MostreErro(QStringLiteral("Erro ao abrir informações do funcionário selecionado!"));
            foco_ = Campo::Senha;
            return;
        }
        if (senha_.trimmed().isEmpty() || !ConfiraSenhaFuncionario(indice, senha_)) {
            MostreErro(QStringLiteral("Senha inválida!"));
            foco_ = Campo::Senha;
            return;
        }
    }
    indice_ = indice;
    codigoEscolhido_ = codigo;
    nomeEscolhido_ = ReturnNomeByCodigo(codigo);
    codigoPemu_ = codigoPemu;
    feche(1);
}

void IdentificacaoVendedor::feche(int resultado) {
    resultado_ = resultado;
    fechado_ = true;
    if (resultado != 1) {
        indice_ = codigoEscolhido_ = codigoPemu_ = 0;
        nomeEscolhido_.clear();
    }
}

int32_t IdentifiqueVendedor(bool pedirSenha, QString& nome, int32_t& codigo, int32_t& codigoPemu) {
    nome.clear();
    codigo = codigoPemu = 0;
    ContextoVendedor c;
    if (const TelaVendas* tela = telaVendas()) {
        c.telaVendas = true;
        c.modoPV = frmMain().ModoPV;
        c.responsavel = tela->turno().Responsavel.Indice;
        c.operador = tela->OperadorCaixa.Indice;
        c.codigoPemuVendedorTela = tela->codigoPemuVendedorItem();
        c.nomeVendedorTela = tela->lNomeVendedor();
    }
    c.naoPermitirOperador = opcoesEmissaoCupom().VendedorNaoPermitirOperador;
    c.obrigatoria = opcoesEmissaoCupom().VendedorObrigatorio;
    IdentificacaoVendedor logica(pedirSenha, c);
    TfrmVendas_VendedorID tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmVendas_VendedorID::Nome));
    if (logica.resultado() != 1) return 0;
    nome = logica.nome();
    codigo = logica.codigo();
    codigoPemu = logica.codigoPemu();
    return logica.indice();
}
