#include "handheld/configuracao_pos.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/md5.h"
#include "registry/formas/formas_pagamento.h"

#include <QMutexLocker>

namespace {

int32_t Inteiro(const QStringList& opcoes, const char* nome) {
    return ReturnRestoItemPrefixo(opcoes, QLatin1String(nome) + QLatin1Char('=')).trimmed().toInt();
}

bool Existe(int32_t codigoPemu) {
    RegFormaPagamento forma;
    return ReturnFormaPagamento_ByCodigoPemu(codigoPemu, forma);
}

const QString Cabeca = QStringLiteral("POS PEMU - CONFIG<br>ERRO DE CONFIGURACAO<br>SERVICO INATIVO!!!<p>");

}  // namespace

FormasPOS LeiaFormasPOS(const QStringList& o) {
    return {Inteiro(o, "VERUZID_FORMAPGPADRAO_DEBITO"), Inteiro(o, "VERUZID_FORMAPGPADRAO_CREDITO"),
            Inteiro(o, "VERUZID_PGTOCUPOM_DEBITO"), Inteiro(o, "VERUZID_PGTOCUPOM_CREDITO")};
}

QString VerifiqueConfiguracaoPOS(const FormasPOS& f) {
    if (f.padraoDebito <= 0 || f.padraoCredito <= 0)
        return QStringLiteral("POS PEMU<br>ERRO DE CONFIGURACAO<br>SERVICO INATIVO!!!<p>Configuracao de forma de "
                              "pagamento PADRAO nao foi realizada no software gerencial.");
    if (!Existe(f.padraoDebito))
        return Cabeca + QStringLiteral("Forma de pagamento PADRAO para DEBITO definida no software gerencial NAO "
                                       "esta disponivel no PEMUPDV.");
    if (!Existe(f.padraoCredito))
        return Cabeca + QStringLiteral("Forma de pagamento PADRAO para CREDITO definida no software gerencial NAO "
                                       "esta disponivel no PEMUPDV.");
    if (f.cupomDebito <= 0 || f.cupomCredito <= 0)
        return Cabeca + QStringLiteral("Configuracao de forma de pagamento para funcionalidade PAGAMENTO CUPOM nao "
                                       "foi realizada no software gerencial.");
    if (!Existe(f.cupomDebito))
        return Cabeca + QStringLiteral("Forma de pagamento PADRAO para DEBITO na funcionalidade de PAGAMENTO CUPOM "
                                       "definida no software gerencial NAO esta disponivel no PEMUPDV.");
    if (!Existe(f.cupomCredito))
        return Cabeca + QStringLiteral("Forma de pagamento PADRAO para CREDITO na funcionalidade de PAGAMENTO CUPOM "
                                       "definida no software gerencial NAO esta disponivel no PEMUPDV.");
    return QString();
}

QString CodigoReservaPOS(const QString& chave) {
    const int final = chave.mid(chave.lastIndexOf(QLatin1Char('.')) + 1).left(3).toInt();
    return QLatin1Char('9') + QStringLiteral("%1").arg(final, 3, 10, QLatin1Char('0'));
}

void BicosPOS::AtualizeBicosPOS(const QString& arquivo) {
    const std::optional<QByteArray> resumo = Md5::deArquivo(arquivo);
    {
        QMutexLocker l(&trava_);
        if (resumo && *resumo == resumo_) return;
    }
    QStringList linhas;
    if (!resumo || !CarregueArquivoTexto(arquivo, linhas) || linhas.isEmpty()) return;
    QStringList bicos;
    QStringList campos;
    for (const QString& linha : linhas) {
        SepareCamposMinimo(QChar(0xFE), linha, campos, 20);
        if (campos[8].size() == 2 && campos[19] == QLatin1String("F")) bicos << campos[8];
    }
    QMutexLocker l(&trava_);
    bicos_ = bicos;
    resumo_ = *resumo;
}

bool BicosPOS::BicoLiberadoPOS(const QString& codigoAutomacao) const {
    QMutexLocker l(&trava_);
    return bicos_.contains(codigoAutomacao);
}

QStringList BicosPOS::bicos() const {
    QMutexLocker l(&trava_);
    return bicos_;
}
