#include "coupon/versoes_cupom.h"

#include "coupon/cupom_registros.h"
#include "data/records/versoes_arquivos.h"

namespace {

void registre(const char* estampa, int32_t (*tamanho)(), bool (*grave)(), int32_t (*leia)()) {
    RegistreOperacoesEstampa(QString::fromLatin1(estampa), {.tamanhoAtual = tamanho, .grave = grave, .leia = leia});
}

}  // namespace

void RegistreVersoesCupom() {
    registre("CUPOM.BD", CUPOM_TamanhoRegistro, CUPOM_GraveVersaoArquivo, CUPOM_LeiaVersaoArquivo);
    registre("CUPOM_PRODUTOS.BD", CUPOM_PRODUTOS_TamanhoRegistro, CUPOM_PRODUTOS_GraveVersaoArquivo,
             CUPOM_PRODUTOS_LeiaVersaoArquivo);
    registre("GRUPOS_PRECOS.BD", GRUPOS_PRECOS_TamanhoRegistro, GRUPOS_PRECOS_GraveVersaoArquivo,
             GRUPOS_PRECOS_LeiaVersaoArquivo);
    registre("W6169153.BD", W6169153_TamanhoRegistro, W6169153_GraveVersaoArquivo, W6169153_LeiaVersaoArquivo);
    registre("W6169013.BD", W6169013_TamanhoRegistro, W6169013_GraveVersaoArquivo, W6169013_LeiaVersaoArquivo);
    registre("INFORMACOESCOMPLEMENTARES.BD", INFORMACOESCOMPLEMENTARES_TamanhoRegistro,
             INFORMACOESCOMPLEMENTARES_GraveVersaoArquivo, INFORMACOESCOMPLEMENTARES_LeiaVersaoArquivo);
    registre("W6169132.BD", W6169132_TamanhoRegistro, W6169132_GraveVersaoArquivo, W6169132_LeiaVersaoArquivo);

    RegistreCalculoVerificacao(QStringLiteral("CUPOM.CHK"), CalculoDoRegistro<RegCupom>(Cupom_CalculeCodigoVerificacao));
    RegistreCalculoVerificacao(QStringLiteral("CUPOM_PRODUTOS.CHK"),
                               CalculoDoRegistro<RegCupomProduto>(CupomProduto_CalculeCodigoVerificacao));
    RegistreCalculoVerificacao(QStringLiteral("DOCNFISCAL.CHK"),
                               CalculoDoRegistro<RegDocumentoNaoFiscal>(DocumentoNaoFiscal_CalculeCodigoVerificacao));
}
