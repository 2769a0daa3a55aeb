#include "closing/alerta_diferenca_encerrante.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"

#include <QRandomGenerator>

QString SufixoSenhaDiferencaGrande(int diaDoMes) {
    // Two letters the managers can work out from the calendar alone.
    const int d = qBound(1, diaDoMes, 31);
    return QString(QChar(u'A' + (d - 1) % 26)) + QChar(u'Z' - (d * 7) % 26);
}

AlertaDiferencaEncerrante::AlertaDiferencaEncerrante(int32_t bico, int32_t responsavel, const QString& senhaGerente,
                                                     Valor diferenca, Valor encerranteAutomacao,
                                                     Valor encerranteSistema) {
    RegBico b;
    int32_t numero = 0;
    QString nome = QString::fromUtf8("(NÃO IDENTIFICADO)");
    if (ReturnBico_ByIndex(bico, b)) {
        numero = b.leia<"CodigoVenda">();
        nome = b.leia<"Identificacao">().trimmed();
    }
    RegFuncionario f;
    const QString funcionario =
        ReturnFuncionario_ByIndex(f, responsavel) ? f.leia<"NOME">().trimmed() : QStringLiteral("SR(a). CAIXA");
    lAtencao = (funcionario + QString::fromUtf8(", ATENÇÃO :")).left(56);
    esperada_ = senhaGerente;
    if (diferenca > Valor::deInteiro(1000) &&
        QStringLiteral("|MG|RJ|SC|").contains(QLatin1Char('|') + frmMain().UF.trimmed().toUpper() + QLatin1Char('|')) &&
        frmMain().UF.trimmed().size() == 2)
        esperada_ += SufixoSenhaDiferencaGrande(ReturnDataAtual().left(2).toInt());
    Bico = QString::number(numero) + QStringLiteral(" - ") + nome;
    EncerranteSistema = ValorToTextoMilhar(3, encerranteSistema);
    EncerranteAutomacao = ValorToTextoMilhar(3, encerranteAutomacao);
    Diferenca = ValorToTextoMilhar(3, diferenca);
    QStringList grupos;
    for (int i = 0; i < 5; ++i) grupos << IntToStrZeros(2, QRandomGenerator::global()->bounded(100));
    ContraSenha = grupos.join(QLatin1Char('.'));
}

QString AlertaDiferencaEncerrante::textoBotao() const {
    return contagem_ > 0 ? QStringLiteral("Leia atentamente a mensagem acima. Aguarde... ") + QString::number(contagem_)
                         : QStringLiteral("F4 - Prosseguir com o fechamento do caixa");
}

void AlertaDiferencaEncerrante::Timer() {
    if (contagem_ > 0) --contagem_;
}

void AlertaDiferencaEncerrante::Esc() {
    if (contagem_ <= 0 && !fechado()) resultado_ = -1;
}

void AlertaDiferencaEncerrante::F4() {
    if (fechado() || !textoBotao().contains(QStringLiteral("F4"))) return;
    if (Senha != esperada_ || esperada_.isEmpty()) {
        ++falhas_;
        TfrmMyTimerDialog::MostreMensagem(QString::fromUtf8(
            "SENHA DE AUTORIZAÇÃO INVÁLIDA!\r\rATENÇÃO: Esta senha é definida pelas configurações do software de "
            "gestão. Em caso de dúvidas ou esquecimento, entre em contato com a administração."));
        if (falhas_ >= MaximoFalhas) {
            TfrmMyTimerDialog::MostreMensagem(QString::fromUtf8(
                "Máximo de tentativas atingido!\rEntre em contato com a administração para a recuperação da "
                "senha!\rFechamento do caixa abortado!"));
            resultado_ = -1;
        }
        return;
    }
    registreAutorizacao();
    resultado_ = 1;
}

void AlertaDiferencaEncerrante::registreAutorizacao() const {
    const EstadoMain& e = frmMain();
    const QString arquivo = caminho(e.PastaLog, QStringLiteral("AUTORIZACAO VENDA FECHAMENTO CAIXA.LOG"));

    const QStringList linhas = {
        QString(92, QLatin1Char('-')),
        QStringLiteral(" "),
        ReturnDataAtual() + QStringLiteral(" AS ") + ReturnHoraAtual() +
            QStringLiteral("  ECF: ") + e.NumeroSerieECF,
        QStringLiteral(" "),
        QStringLiteral("BICO                                  : ") + Bico,
        QStringLiteral("ENCERRANTE FINAL ESPERADO             : ") + EncerranteSistema,
        QStringLiteral("ENCERRANTE FINAL INFORMADO PELA BOMBA : ") + EncerranteAutomacao,
        QString::fromUtf8("DIFERENÇA APURADA (L/M3)              : ") + Diferenca,
        QStringLiteral(" "),
        QString::fromUtf8("A MENSAGEM DE CONFIRMAÇÃO DA VENDA DO VOLUME ACIMA FOI APRESENTADA NA TELA E A SENHA PARA"),
        QString::fromUtf8("EMISSAO DA DIFERENÇA INFORMADA CORRETAMENTE PELO GERENTE."),
        QStringLiteral(" "),
    };
    for (const QString& l : linhas) AdicioneLinhaArquivo(arquivo, l);
}
