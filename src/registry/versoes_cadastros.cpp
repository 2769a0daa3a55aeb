#include "registry/versoes_cadastros.h"

#include "data/records/registros_ordenados.h"
#include "data/records/versoes_arquivos.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/ponto/ponto.h"
#include "registry/produtos/produtos.h"

namespace {

template <class Tamanho, class Leia>
void registre(const char* estampa, Tamanho tamanho, bool (*grave)(), Leia leia) {
    RegistreOperacoesEstampa(QString::fromLatin1(estampa),
                             {.tamanhoAtual = [tamanho] { return int32_t(tamanho()); },
                              .grave = grave,
                              .leia = [leia] { return int32_t(leia()); }});
}

}  // namespace

void RegistreVersoesCadastros() {
    registre("PRODUTOS.BD", TamanhoRegistroProduto, SalveVersaoProdutos, LeiaVersaoProdutos);
    registre("BICOS.BD", TamanhoRegistroBico, SalveVersaoBicos, LeiaVersaoBicos);
    registre("W6169001.BD", TamanhoRegistroCombustivel, SalveVersaoCombustiveis, LeiaVersaoCombustiveis);
    registre("W6169002.BD", TamanhoRegistroTanque, SalveVersaoTanques, LeiaVersaoTanques);
    registre("FORMASPG.BD", TamanhoRegistroFormaPagamento, SalveVersaoFormasPagamento, LeiaVersaoFormasPagamento);
    registre("FUNCIONARIOS.BD", TamanhoRegistroFuncionario, SalveVersaoFuncionarios, LeiaVersaoFuncionarios);
    registre("W6169122.BD", TamanhoRegistroPerfilAcesso, SalveVersaoPerfilAcesso, LeiaVersaoPerfilAcesso);
    registre("W6169164.BD", TamanhoRegistroPonto, SalveVersaoPonto, LeiaVersaoPonto);

    RegistreCalculoVerificacao(QStringLiteral("PRODUTOS.CHK"), CalculoDoRegistro<RegProduto>(CalculeCheckSumProduto));
    RegistreCalculoVerificacao(QStringLiteral("BICOS.CHK"), CalculoDoRegistro<RegBico>(CalculeCheckSumBico));
    RegistreCalculoVerificacao(QStringLiteral("W6169002.CHK"), CalculoDoRegistro<RegTanque>(CalculeCheckSumTanque));
    RegistreCalculoVerificacao(QStringLiteral("W6169001.CHK"),
                               CalculoDoRegistro<RegCombustivel>(CalculeCheckSumCombustivel));
}

QStringList ProblemasArquivosCadastros() {
    const struct {
        QString arquivo;
        int tamanho;
    } arquivos[] = {
        {ArquivoDados(QStringLiteral("PRODUTOS.DAT")), TamanhoRegistroProduto()},
        {ArquivoFuncionarios(), TamanhoRegistroFuncionario()},
        {ArquivoPerfisAcesso(), TamanhoRegistroPerfilAcesso()},
    };
    QStringList problemas;
    for (const auto& a : arquivos)
        if (const QString problema = ProblemaArquivoOrdenado(a.arquivo, a.tamanho); !problema.isEmpty())
            problemas << QStringLiteral("O arquivo ") + a.arquivo + ' ' + problema + '.';
    return problemas;
}
