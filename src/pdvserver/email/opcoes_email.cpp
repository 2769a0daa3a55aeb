#include "pdvserver/email/opcoes_email.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/lista_controle.h"
#include "common/verificacao.h"

#include <QFile>

namespace {
constexpr int ParametroControle1 = 4, ParametroControle2 = 15, LarguraSenha = 3, LarguraCifra = 40;
}

bool PortaEmailValida(int porta) { return porta >= 1 && porta <= 65535; }

QString MensagemPortaEmailInvalida(const QString& porta) {
    return QStringLiteral("Porta do servidor de e-mail inválida: \"") + porta.left(20) +
           QStringLiteral("\" (deve estar entre 1 e 65535). O envio do consumo via e-mail não será ativado.");
}

bool CarregueOpcoesEmail(const QString& pastaDados, OpcoesEmail& o, QString* erro) {
    o = OpcoesEmail();
    if (erro) erro->clear();
    const QString arquivo = encontreArquivo(pastaDados, QString::fromLatin1(ArquivoOpcoesEmail));
    QStringList cifradas, l;
    if (!QFile::exists(arquivo) || !CarregueListaComControle(arquivo, cifradas, ParametroControle1, ParametroControle2) ||
        !DescriptografeLinhas(cifradas, l))
        return false;
    if (ReturnRestoItemPrefixo(l, QStringLiteral("ATIVAR_EMAIL_CONSUMOSPDV=")).trimmed() != u"T" || l.size() <= 8 ||
        l[0].trimmed() != u"T")
        return false;
    o.Ativo = true;
    o.Servidor = l[1].trimmed();
    bool portaOk = false;
    o.Porta = l[2].trimmed().toInt(&portaOk);
    if (!portaOk || !PortaEmailValida(o.Porta)) {
        if (erro) *erro = MensagemPortaEmailInvalida(l[2].trimmed());
        o = OpcoesEmail();
        return false;
    }
    o.STARTTLS = l[3].trimmed() == u"T";
    o.Remetente = l[4].trimmed();
    o.Usuario = l[5].trimmed();
    o.Senha = DesembaralheTexto(l[6], LarguraSenha);
    o.Autenticar = l[8].trimmed() == u"T";
    if (l.size() > 10) {
        bool ok = false;
        const int dias = ReturnRestoItemPrefixo(l, QStringLiteral("LIMITE_DIAS_ENVIO_EMAIL=")).trimmed().toInt(&ok);
        if (ok && dias >= 0) o.LimiteDiasEnvio = dias;
    }
    const QString ca = encontreArquivo(pastaDados, QString::fromLatin1(ArquivoCertificadoSMTP));
    if (QFile::exists(ca)) o.CertificadosConfiaveis = QSslCertificate::fromPath(ca, QSsl::Pem);
    return true;
}

bool SalveOpcoesEmail(const QString& pastaDados, const OpcoesEmail& o) {
    if (!PortaEmailValida(o.Porta)) return false;
    const auto sn = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
    const QStringList linhas{sn(o.Ativo), o.Servidor, QString::number(o.Porta), sn(o.STARTTLS), o.Remetente, o.Usuario,
                             EmbaralheTexto(o.Senha, LarguraSenha), QString(), sn(o.Autenticar),
                             QStringLiteral("ATIVAR_EMAIL_CONSUMOSPDV=T"),
                             QStringLiteral("LIMITE_DIAS_ENVIO_EMAIL=") + QString::number(o.LimiteDiasEnvio)};
    QStringList cifradas;
    return CriptografeLinhas(linhas, cifradas, LarguraCifra) &&
           SalveListaComControle(cifradas, caminho(pastaDados, QString::fromLatin1(ArquivoOpcoesEmail)),
                                 ParametroControle1, ParametroControle2);
}
