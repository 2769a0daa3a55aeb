#include "common/config_ini.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/desktop.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/trava_rede.h"
#include "common/texto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::function<bool(EtapaSalvamentoINI)>& interrupcao() {
    static std::function<bool(EtapaSalvamentoINI)> f;
    return f;
}

// False when a test stops the save at this step.
bool prossiga(EtapaSalvamentoINI etapa) {
    return !interrupcao() || interrupcao()(etapa);
}

QString comExtensao(const QString& nome) {
    return nome.contains(u'.') ? nome : nome + QStringLiteral(".INI");
}

QString secaoNormalizada(const QString& secao) {
    QString s = secao;
    s.remove(u'[').remove(u']');
    if (s.isEmpty()) s = QStringLiteral("Geral");
    return u'[' + s + u']';
}

bool cabecalho(const QString& linha) {
    return linha.contains(u'[') && linha.contains(u']');
}

bool emBranco(const QString& linha) {
    return TireEspacos(linha).isEmpty();
}

// A key line of the key: it begins with the key in capitals and has its "=".
bool linhaDaChave(const QString& linha, const QString& chaveMaiuscula) {
    return linha.contains(u'=') && UpperCaseAcentuado(linha).startsWith(chaveMaiuscula);
}

QStringList comLinhasEntreSecoes(const QStringList& linhas) {
    QStringList saida;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas[i];
        const bool ehCabecalho = cabecalho(linha);
        if (ehCabecalho && !saida.isEmpty() && !emBranco(saida.last())) saida.append(QString());
        saida.append(linha);
        if (ehCabecalho && i + 1 < linhas.size() && !emBranco(linhas[i + 1])) saida.append(QString());
    }
    return saida;
}

bool sincronize(int descritor) {
    return ::fsync(descritor) == 0;
}

// Writes the copy and puts it in the file's place in one rename, so the file is never missing
// nor half written. False, with the old file untouched, when the copy could not be made whole.
bool substituaPelaCopia(const QString& arquivo, const QByteArray& bytes) {
    const QString copia = arquivo + u'~';
    QFile::remove(copia);
    {
        QFile f(copia);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (!prossiga(EtapaSalvamentoINI::CopiaIniciada)) return false;
        const qsizetype metade = bytes.size() / 2;
        if (f.write(bytes.constData(), metade) != metade) return false;
        if (!prossiga(EtapaSalvamentoINI::CopiaPelaMetade)) return false;
        if (f.write(bytes.constData() + metade, bytes.size() - metade) != bytes.size() - metade)
            return false;
        if (!prossiga(EtapaSalvamentoINI::CopiaGravada)) return false;
        if (!f.flush() || !sincronize(f.handle())) return false;
        if (!prossiga(EtapaSalvamentoINI::CopiaSincronizada)) return false;
    }
    if (QFileInfo(copia).size() <= 0) return false;
    if (std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(arquivo).constData()) != 0)
        return false;
    if (!prossiga(EtapaSalvamentoINI::ArquivoSubstituido)) return false;
    // Until its folder is on the disk the rename may be undone by a power cut: not saved yet.
    return SincronizePastaDoArquivo(arquivo);
}

}  // namespace

namespace {

enum class CargaINI { Lida, Ausente, Vazia, Ilegivel };

// A file caught empty (or unreadable) while another program rewrites it is read again, up to
// three attempts a second apart: an empty read would give every key empty.
CargaINI carregue(const QString& nome, QStringList& lista) {
    lista.clear();
    const QString arquivo = encontreArquivo(comExtensao(nome));
    LeituraArquivo leitura = LeituraArquivo::Inexistente;
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        leitura = LeiaArquivoTexto(arquivo, lista);
        if (leitura == LeituraArquivo::Inexistente) return CargaINI::Ausente;
        lista.removeIf([](const QString& linha) { return emBranco(linha); });
        if (!lista.isEmpty()) {
            lista.prepend(arquivo);
            return CargaINI::Lida;
        }
        if (tentativa < 3) AguardeMilissegundos(1000);
    }
    return leitura == LeituraArquivo::Ok ? CargaINI::Vazia : CargaINI::Ilegivel;
}

}  // namespace

bool CarregueINI(const QString& nome, QStringList& lista) {
    return carregue(nome, lista) == CargaINI::Lida;
}

bool NovoINI(const QString& nome, QStringList& lista) {
    lista.clear();
    lista.append(encontreArquivo(comExtensao(nome)));
    return true;
}

QString LeiaINI(const QString& secao, const QString& chave, const QStringList& lista) {
    return UpperCaseAcentuado(LeiaINIOriginal(secao, chave, lista));
}

QString LeiaINIOriginal(const QString& secao, const QString& chave, const QStringList& lista) {
    const QString secaoMaiuscula = UpperCaseAcentuado(secaoNormalizada(secao));
    const QString chaveMaiuscula = UpperCaseAcentuado(chave);
    bool naSecao = false;
    for (qsizetype i = 1; i < lista.size(); ++i) {
        const QString& linha = lista[i];
        if (linha.startsWith(u';')) continue;
        if (cabecalho(linha)) {
            naSecao = UpperCaseAcentuado(linha).contains(secaoMaiuscula);
            continue;
        }
        if (!naSecao || !linhaDaChave(linha, chaveMaiuscula)) continue;
        QString valor = linha.mid(linha.indexOf(u'=') + 1);
        const qsizetype comentario = valor.indexOf(u';');
        if (comentario >= 0) valor.truncate(comentario);
        return TireEspacos(valor);
    }
    return {};
}

bool GraveINI(const QString& secao, const QString& chave, const QString& valor, QStringList& lista) {
    if (lista.isEmpty()) return false;
    const QString secaoArquivo = secaoNormalizada(secao);
    const QString linhaNova = chave + u'=' + valor;
    if (lista.size() == 1) {
        lista << secaoArquivo << linhaNova;
        return true;
    }
    const QString secaoMaiuscula = UpperCaseAcentuado(secaoArquivo);
    const QString chaveMaiuscula = UpperCaseAcentuado(chave);
    bool naSecao = false;
    qsizetype ultimoCabecalho = -1;
    for (qsizetype i = 1; i < lista.size(); ++i) {
        QString& linha = lista[i];
        if (cabecalho(linha)) {
            naSecao = UpperCaseAcentuado(linha).contains(secaoMaiuscula);
            if (naSecao) ultimoCabecalho = i;
            continue;
        }
        if (naSecao && linhaDaChave(linha, chaveMaiuscula)) {
            // The key keeps the case and spelling the file gave it.
            linha = linha.left(linha.indexOf(u'=') + 1) + valor;
            return true;
        }
    }
    if (ultimoCabecalho < 0) {
        lista << secaoArquivo << linhaNova;
        return true;
    }
    qsizetype proximo = ultimoCabecalho + 1;
    while (proximo < lista.size() && !cabecalho(lista[proximo])) ++proximo;
    lista.insert(proximo, linhaNova);
    return true;
}

bool SalveINI(QStringList& lista) {
    if (lista.isEmpty()) return false;
    const QString arquivo = lista.first();
    QByteArray bytes;
    for (const QString& linha : comLinhasEntreSecoes(lista.mid(1))) {
        bytes += Codec::paraWin1252(linha);
        bytes += "\r\n";
    }
    if (!substituaPelaCopia(arquivo, bytes)) return false;
    lista.clear();
    return true;
}

bool GraveChaveINI(const QString& nome, const QString& secao, const QString& chave, const QString& valor) {
    QStringList lista;
    switch (carregue(nome, lista)) {
    case CargaINI::Lida: break;
    case CargaINI::Ausente:
    case CargaINI::Vazia: NovoINI(nome, lista); break;
    // A file that is there but could not be read keeps its settings: a new list saved over it
    // would leave only this key.
    case CargaINI::Ilegivel: return false;
    }
    GraveINI(secao, chave, valor, lista);
    return SalveINI(lista);
}

QString ArquivoConfigINI() {
    return encontreArquivo(caminho(frmMain().PastaPrograma, QStringLiteral("CONFIG.INI")));
}

namespace {

QList<ValorINIEmMemoria>& valoresEmMemoria() {
    static QList<ValorINIEmMemoria> v;
    return v;
}

// The index of the key's line in the section; -1 when the list has none.
qsizetype linhaDaChaveNaSecao(const QStringList& lista, const QString& secao, const QString& chave) {
    const QString secaoMaiuscula = UpperCaseAcentuado(secaoNormalizada(secao));
    const QString chaveMaiuscula = UpperCaseAcentuado(chave);
    bool naSecao = false;
    for (qsizetype i = 1; i < lista.size(); ++i) {
        const QString& linha = lista[i];
        if (linha.startsWith(u';')) continue;
        if (cabecalho(linha)) naSecao = UpperCaseAcentuado(linha).contains(secaoMaiuscula);
        else if (naSecao && linhaDaChave(linha, chaveMaiuscula)) return i;
    }
    return -1;
}

}  // namespace

void DefinaValoresEmMemoriaConfigINI(const QList<ValorINIEmMemoria>& valores) { valoresEmMemoria() = valores; }

const QList<ValorINIEmMemoria>& ValoresEmMemoriaConfigINI() { return valoresEmMemoria(); }

bool CarregueConfigINI(QStringList& lista) {
    lista.clear();
    QString motivo;
    // Another station loads or saves it now and then: wait for it rather than refuse.
    const TravaArquivoControle trava(QString::fromLatin1(TravaConfigINI),
                                     {.pasta = {}, .aguardar = true, .motivo = &motivo});
    if (!trava) {
        frmMain().SystemLog(QStringLiteral("CONFIG.INI não lido: trava CONFIG ") + motivo);
        return false;
    }
    if (!CarregueINI(ArquivoConfigINI(), lista)) return false;
    for (const ValorINIEmMemoria& v : valoresEmMemoria()) GraveINI(v.secao, v.chave, v.valor, lista);
    return true;
}

bool SalveConfigINI(QStringList& lista) {
    QString motivo;
    const TravaArquivoControle trava(QString::fromLatin1(TravaConfigINI),
                                     {.pasta = {}, .aguardar = true, .motivo = &motivo});
    if (!trava) {
        frmMain().SystemLog(QStringLiteral("CONFIG.INI não gravado: trava CONFIG ") + motivo);
        return false;
    }
    if (!valoresEmMemoria().isEmpty() && !lista.isEmpty()) {
        // The run's own values never reach the file: its lines of those keys go back as they are.
        QStringList disco;
        if (carregue(ArquivoConfigINI(), disco) == CargaINI::Ilegivel) return false;
        QStringList gravar = lista;
        for (const ValorINIEmMemoria& v : valoresEmMemoria()) {
            const qsizetype aqui = linhaDaChaveNaSecao(gravar, v.secao, v.chave);
            if (aqui < 0) continue;
            const qsizetype la = linhaDaChaveNaSecao(disco, v.secao, v.chave);
            if (la >= 0) gravar[aqui] = disco[la];
            else gravar.removeAt(aqui);
        }
        if (!SalveINI(gravar)) return false;
        lista.clear();
        return true;
    }
    return SalveINI(lista);
}

void instaleInterrupcaoSalvamentoINI(std::function<bool(EtapaSalvamentoINI)> f) {
    interrupcao() = std::move(f);
}
