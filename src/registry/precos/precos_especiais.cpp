#include "registry/precos/precos_especiais.h"

#include "common/campos.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <algorithm>
#include <cstring>

namespace {

QString campos(const QStringList& valores) {
    QString t;
    for (const QString& v : valores) t += DelimitadorCampos + v + DelimitadorCampos;
    return t;
}

}  // namespace

uint8_t GraveGrupoPreco(const RegGrupoPreco& grupo) {
    return GraveRegistroOrdenado(ArquivoDados(ArquivoGruposPrecos), grupo, true);
}

uint8_t GraveGrupoPrecoProduto(const RegGrupoPrecoProduto& regra) {
    return GraveRegistroOrdenado(ArquivoDados(ArquivoGruposPrecosProdutos), regra, true);
}

bool ReturnGrupoPreco(int32_t codigo, RegGrupoPreco& grupo) {
    return LeiaPorChave(ArquivoDados(ArquivoGruposPrecos), codigo, grupo) >= 0;
}

bool CarregueTabelaPrecoEspecialFormaPagamento(int32_t grupoPreco, TabelaPrecoEspecial& tabela) {
    tabela = TabelaPrecoEspecial();
    RegGrupoPreco grupo;
    if (grupoPreco <= 0 || !ReturnGrupoPreco(grupoPreco, grupo)) return false;
    tabela.SenhaTabelaEspecial = grupo.leia<"SENHA">();
    tabela.VendaPrazoRestrita = grupo.leia<"RESTRITIVA">();
    tabela.TextoTabela = '(' + grupo.leia<"NOME">().trimmed() + ')';

    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(
        ArquivoDados(ArquivoGruposPrecosProdutos), RegGrupoPrecoProduto::Tamanho, ModoAbertura::Leitura);
    if (!a) return false;
    RegGrupoPrecoProduto regra;
    const int32_t primeira = BusqueRegistroPorChave(*a, grupoPreco, regra);
    if (primeira == -2) {
        MostreMensagem(QStringLiteral(
            "Erro de leitura em disco (seek) no arquivo \"GRUPOS_PRECOS_PRODUTOS.DAT\"! Tecle ENTER para continuar."));
        return false;
    }
    const int64_t n = a->quantidade();
    // The group's rules read in blocks from the first: one call for a table of thousands.
    constexpr int64_t Bloco = 1024;
    QByteArray bloco;
    int64_t inicioBloco = primeira, noBloco = 0;
    for (int64_t i = primeira; i >= 0 && regra.chave() == grupoPreco;) {
        const QString tipo = QString::number(regra.leia<"TIPO">());
        const QString codigo = QString::number(regra.leia<"CODIGO">());
        const QString nome = regra.leia<"REGRA">().trimmed().toUpper();
        const QString valor = ValorToTexto3Dec(regra.leia<"VALOR">());
        if (regra.leia<"TIPO">() >= 3) {
            tabela.PrecosEspeciaisGrupoChave << tipo + '|' + codigo;
            tabela.PrecosEspeciaisGrupoRegra << campos({tipo, nome, valor});
        } else {
            tabela.PrecosEspeciaisProduto
                << campos({IntToStrZeros(8, regra.leia<"CODIGO">()), tipo, nome, valor, QString::number(grupoPreco)});
        }
        if (++i >= n) break;
        if (i - inicioBloco >= noBloco) {
            inicioBloco = i;
            noBloco = std::min(Bloco, n - i);
            bloco.resize(noBloco * RegGrupoPrecoProduto::Tamanho);
            if (!a->posicione(i) || !a->leia(bloco.data(), noBloco)) break;
        }
        std::memcpy(regra.dados(), bloco.constData() + (i - inicioBloco) * RegGrupoPrecoProduto::Tamanho,
                    RegGrupoPrecoProduto::Tamanho);
    }
    tabela.PrecosEspeciaisProduto.sort();
    return !tabela.PrecosEspeciaisProduto.isEmpty() || !tabela.PrecosEspeciaisGrupoChave.isEmpty();
}
