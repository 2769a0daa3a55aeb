#include "partners/arquivo_secreto.h"

#include <QFile>

#include <cstdio>

namespace partners {

namespace {

constexpr QFileDevice::Permissions SoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions Outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;

}  // namespace

bool ArquivoSoDoDono(const QString& arquivo, bool corrija) {
    if (!QFile::exists(arquivo)) return false;
    if ((QFile::permissions(arquivo) & Outros) && corrija) QFile::setPermissions(arquivo, SoDono);
    return !(QFile::permissions(arquivo) & Outros);
}

bool GraveArquivoSecreto(const QString& arquivo, const QByteArray& conteudo) {
    const QString novo = arquivo + QStringLiteral(".NOVO");
    // A copy left by an earlier try may be open to others: made again, never reused.
    QFile::remove(novo);
    QFile f(novo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, SoDono) || f.write(conteudo) != conteudo.size() || !f.flush()) {
        f.remove();
        return false;
    }
    f.close();
    // rename(2) replaces the old file in one step; QFile::rename refuses an existing name.
    if (!QFile::setPermissions(novo, SoDono) ||
        std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(arquivo).constData()) != 0) {
        QFile::remove(novo);
        return false;
    }
    return true;
}

}  // namespace partners
