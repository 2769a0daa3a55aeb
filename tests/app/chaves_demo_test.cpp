// A demonstration station leaves no private key in the clear: the issuer's key lives only in its
// password-protected PKCS#12, the wallet client's in CDI.p12, and the test authorities' signing
// keys go once they signed. The one key left readable is the simulated authority's and the
// simulated bank's own TLS key, which each reads at every start (owner-only).
#include "support/criacao_demo_teste.h"
#include "support/estacao_temporaria.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A PEM private key without encryption: PKCS#8 "PRIVATE KEY", or a traditional RSA/EC key
// without the encryption header.
bool ChaveEmClaro(const QByteArray& conteudo) {
    if (conteudo.contains("-----BEGIN PRIVATE KEY-----")) return true;
    for (const char* tipo : {"-----BEGIN RSA PRIVATE KEY-----", "-----BEGIN EC PRIVATE KEY-----"}) {
        const qsizetype i = conteudo.indexOf(tipo);
        if (i >= 0 && !conteudo.mid(i, 200).contains("ENCRYPTED")) return true;
    }
    return false;
}

}  // namespace

TEST(ChavesEstacaoDemo, NoPrivateKeyIsLeftUnencryptedButTheSimulatedServersOwn) {
    EstacaoTemporaria estacao;
    const QString p = estacao.pasta();
    const CriacaoEstacaoDemo criacao =
        CrieEstacaoDemoPeloPrograma(p, {QStringLiteral("--nfce"), QStringLiteral("--carteira-itau")}, 300000);
    ASSERT_EQ(criacao.codigo, 0) << criacao.saida.toStdString();
    ASSERT_TRUE(QFile::exists(p + QStringLiteral("CERTIFICADOS/emitente.pfx")));

    const QStringList servidores{QStringLiteral("DATA/SEFAZ_SIMULADA/CERTIFICADOS/sefaz.key")};
    QStringList emClaro;
    int lidos = 0;
    QDirIterator it(p, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString relativo = arquivo.mid(p.size());
        QFile f(arquivo);
        if (f.size() > 1 << 20 || !f.open(QIODevice::ReadOnly)) continue;
        ++lidos;
        if (!ChaveEmClaro(f.readAll())) continue;
        const bool propriaDoServidor = servidores.contains(relativo) || relativo.endsWith(QLatin1String("/SERVIDOR.KEY"));
        if (!propriaDoServidor) emClaro << relativo;
        else
            EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
                << relativo.toStdString();
    }
    EXPECT_GT(lidos, 10);
    EXPECT_TRUE(emClaro.isEmpty()) << emClaro.join(QLatin1Char(' ')).toStdString();
}
