#pragma once
// Test certificates made once per test program by scripts/certificados-dfe-teste, and the
// station's certificate folder filled from them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace CertificadosTeste {

inline constexpr const char* Senha = "s3nha-do-teste-A1";
inline constexpr const char* Sujeito = "POSTO DEMONSTRACAO LTDA:12345678000195";

// A folder with the certificates; `dias` < 0 makes the issuer's already expired. Empty on failure.
inline QString gere(QTemporaryDir& dir, int dias = 365, const QString& cnpj = QStringLiteral("12345678000195")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DFE_SENHA_CERTIFICADO"), QString::fromLatin1(Senha));
    env.insert(QStringLiteral("DFE_CHAVES_TESTE"), QStringLiteral("1"));  // the tests sign with the raw keys
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PDV_SCRIPT_CERTIFICADOS_DFE),
            {dir.path(), cnpj, QString::number(dias)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return dir.path();
}

// The certificates of the whole test program (valid for a year).
inline const QString& pasta() {
    // Removed by the test program's quick exit, which skips static destructors.
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;
        std::at_quick_exit([] { delete dir; });
        return d;
    }();
    static const QString feita = gere(*dir);
    return feita;
}

// Puts the issuer's PKCS#12 into the station's "CERTIFICADOS" folder with its password file.
inline bool instale(const QString& origem, const QString& pastaEstacao, const QString& nome = QStringLiteral("emitente")) {
    const QString destino = QDir(pastaEstacao).filePath(QStringLiteral("CERTIFICADOS"));
    QDir().mkpath(destino);
    const QString pfx = QDir(destino).filePath(nome + QStringLiteral(".pfx"));
    QFile::remove(pfx);
    if (!QFile::copy(QDir(origem).filePath(QStringLiteral("emitente.pfx")), pfx)) return false;
    QFile senha(QDir(destino).filePath(nome + QStringLiteral(".senha")));
    if (!senha.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    senha.write(QByteArray(Senha) + '\n');
    senha.close();
    return senha.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Checked by the xmlsec command-line tool against the test authority alone, not by our code;
// `elemento` is the signed element carrying the Id.
inline bool assinaturaConfere(const QString& xml, QString* saida = nullptr,
                              const QString& elemento = QStringLiteral("infNFe")) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("doc.xml")));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), QDir(pasta()).filePath(QStringLiteral("ac.pem")),
             QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + elemento,
             f.fileName()});
    p.waitForFinished(30000);
    if (saida) *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace CertificadosTeste
