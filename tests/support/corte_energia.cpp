#include "support/corte_energia.h"

extern "C" {
#include "support/corte_energia_diario.h"
}

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CorteEnergia {

namespace {

const QString PrefixoMarca = QStringLiteral(".marca-corte.");

QString relativo(const QString& raiz, const QString& absoluto) {
    if (absoluto == raiz) return QString();
    return absoluto.mid(raiz.size() + 1);
}

QString pastaDe(const QString& rel) {
    const qsizetype barra = rel.lastIndexOf('/');
    return barra < 0 ? QString() : rel.left(barra);
}

bool ehMarca(const QString& rel) { return QFileInfo(rel).fileName().startsWith(PrefixoMarca); }

bool ehDados(int tipo) {
    return tipo == NotaCorteEscreve || tipo == NotaCorteTrunca || tipo == NotaCorteEstende;
}

bool ehNome(const Nota& n) {
    return (n.tipo == NotaCorteAbre && n.b == 1) || n.tipo == NotaCorteRenomeia || n.tipo == NotaCorteRemove ||
           n.tipo == NotaCorteCriaPasta || n.tipo == NotaCorteRemovePasta || n.tipo == NotaCorteLiga;
}

// The folder whose sync puts the name change on the disk: the new name's (a rename goes in one
// step of the file system's journal, so its old name goes with it).
QString pastaDoNome(const Nota& n) { return pastaDe(n.tipo == NotaCorteRenomeia ? n.destino : n.caminho); }

bool leiaTudo(const QString& arquivo, QByteArray& bytes) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

}  // namespace

const char* NomeVariante(Variante v) {
    switch (v) {
    case Variante::Corte: return "corte";
    case Variante::Rasgado: return "rasgado";
    case Variante::Morte: return "morte";
    }
    return "?";
}

void Marque(const QString& raiz, const QString& nome) {
    const QByteArray arquivo = QFile::encodeName(QDir(raiz).filePath(PrefixoMarca + nome));
    const int fd = ::open(arquivo.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    ::unlink(arquivo.constData());
}

bool CopiePasta(const QString& origem, const QString& destino) {
    const QString de = QDir(origem).absolutePath();
    if (!QDir().mkpath(destino)) return false;
    QDirIterator it(de, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString abs = it.next();
        const QString rel = relativo(de, abs);
        const QFileInfo info(abs);
        if (info.isDir()) {
            if (!QDir().mkpath(destino + '/' + rel)) return false;
        } else if (info.isFile()) {
            QDir().mkpath(QFileInfo(destino + '/' + rel).absolutePath());
            if (!QFile::copy(abs, destino + '/' + rel)) return false;
        }
    }
    return true;
}

QString BibliotecaGravacao() { return QStringLiteral(PDV_CORTE_ENERGIA_BIBLIOTECA); }

Gravacao::Gravacao(const QString& raiz) : raiz_(QDir(raiz).canonicalPath()) {
    if (raiz_.isEmpty() || !dir_.isValid()) {
        erro_ = QStringLiteral("pasta da gravação inválida");
        return;
    }
    foto_ = dir_.filePath(QStringLiteral("foto"));
    diario_ = dir_.filePath(QStringLiteral("diario"));
    QDir().mkpath(foto_);
    QDirIterator it(raiz_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString abs = it.next();
        const QString rel = relativo(raiz_, abs);
        struct stat st {};
        if (::lstat(QFile::encodeName(abs).constData(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            ligacoesFoto_[rel] = QFileInfo(abs).symLinkTarget();
        } else if (S_ISDIR(st.st_mode)) {
            pastasFoto_ << rel;
            QDir().mkpath(foto_ + '/' + rel);
        } else if (S_ISREG(st.st_mode)) {
            QDir().mkpath(QFileInfo(foto_ + '/' + rel).absolutePath());
            if (!QFile::copy(abs, foto_ + '/' + rel)) {
                erro_ = QStringLiteral("cópia de ") + rel + QStringLiteral(" para a foto falhou");
                return;
            }
            arquivosFoto_[rel] = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
        }
    }
    std::sort(pastasFoto_.begin(), pastasFoto_.end());
}

QList<QPair<QString, QString>> Gravacao::ambiente() const {
    return {{QStringLiteral("LD_PRELOAD"), BibliotecaGravacao()},
            {QStringLiteral("PDV_CORTE_RAIZ"), raiz_},
            {QStringLiteral("PDV_CORTE_DIARIO"), diario_}};
}

bool Gravacao::ignorado(const QString& rel) const {
    if (ehMarca(rel)) return true;
    for (const QString& i : ignorados_)
        if (i.endsWith('/') ? (rel + '/').startsWith(i) : rel == i) return true;
    return false;
}

bool Gravacao::dePar(const QString& rel) const {
    for (const QString& p : pares_)
        if (rel == p || rel.startsWith(p.endsWith('/') ? p : p + '/')) return true;
    return false;
}

bool Gravacao::leia() {
    notas_.clear();
    inodes_.clear();
    fotoDoInode_.clear();
    QByteArray bytes;
    if (!leiaTudo(diario_, bytes)) {
        erro_ = QStringLiteral("o diário da gravação não foi escrito (a biblioteca não foi carregada?)");
        return false;
    }
    std::map<std::pair<uint64_t, uint64_t>, int> atual;
    int proximo = 0;
    for (const auto& [rel, chave] : arquivosFoto_) {
        atual[chave] = ++proximo;
        fotoDoInode_[proximo] = rel;
    }
    qsizetype p = 0;
    while (p < bytes.size()) {
        if (bytes.size() - p < qsizetype(sizeof(CabecalhoNotaCorte))) {
            erro_ = QStringLiteral("diário cortado");
            return false;
        }
        CabecalhoNotaCorte c;
        std::memcpy(&c, bytes.constData() + p, sizeof c);
        if (c.magica != MagicaNotaCorte || c.tamanho < sizeof c || p + qsizetype(c.tamanho) > bytes.size()) {
            erro_ = QStringLiteral("diário ilegível");
            return false;
        }
        Nota n;
        n.tipo = c.tipo;
        n.marcas = c.marcas;
        n.pid = c.pid;
        n.dev = c.dev;
        n.ino = c.ino;
        n.a = c.a;
        n.b = c.b;
        const char* um = bytes.constData() + p + sizeof c;
        if (c.tipo == NotaCorteEscreve) {
            n.dados = QByteArray(um, c.n1);
        } else if (c.n1 > 0) {
            n.caminho = relativo(raiz_, QFile::decodeName(QByteArray(um, c.n1)));
        }
        if (c.n2 > 0) n.destino = relativo(raiz_, QFile::decodeName(QByteArray(um + c.n1, c.n2)));
        p += c.tamanho;
        if (n.tipo == NotaCorteMapa) {
            erro_ = QStringLiteral("arquivo escrito por mapa compartilhado, que o diário não acompanha: ") + n.caminho;
            return false;
        }
        const std::pair<uint64_t, uint64_t> chave{n.dev, n.ino};
        int inode = 0;
        if (n.tipo == NotaCorteAbre && n.b != 0) {
            inode = atual[chave] = ++proximo;
        } else if (n.dev != 0 || n.ino != 0) {
            auto it = atual.find(chave);
            if (it == atual.end()) it = atual.emplace(chave, ++proximo).first;
            inode = it->second;
        }
        notas_.push_back(std::move(n));
        inodes_.push_back(inode);
    }
    totalInodes_ = proximo;
    return true;
}

QString Gravacao::resumo() const {
    std::map<int, QString> nomes;
    for (const auto& [inode, rel] : fotoDoInode_) nomes[inode] = rel;
    for (size_t i = 0; i < notas_.size(); ++i)
        if (notas_[i].tipo == NotaCorteAbre && !notas_[i].caminho.isEmpty()) nomes[inodes_[i]] = notas_[i].caminho;
    struct Contagem {
        int escritas = 0, sincronas = 0, sincronias = 0, faixas = 0, nomes = 0;
    };
    std::map<QString, Contagem> porArquivo;
    for (size_t i = 0; i < notas_.size(); ++i) {
        const Nota& n = notas_[i];
        if (ehNome(n)) {
            ++porArquivo[n.tipo == NotaCorteRenomeia ? n.destino : n.caminho].nomes;
            continue;
        }
        Contagem& c = porArquivo[n.tipo == NotaCorteSincPasta ? n.caminho + '/' : nomes[inodes_[i]]];
        if (n.tipo == NotaCorteEscreve) ++((n.marcas & MarcaCorteSincrona) ? c.sincronas : c.escritas);
        if (n.tipo == NotaCorteSincDados || n.tipo == NotaCorteSincPasta) ++c.sincronias;
        if (n.tipo == NotaCorteFaixa) ++c.faixas;
    }
    QStringList l;
    for (const auto& [nome, c] : porArquivo)
        l << QStringLiteral("%1: %2 escritas, %3 direto ao disco, %4 sincronias, %5 faixas, %6 nomes")
                 .arg(nome.isEmpty() ? QStringLiteral("?") : nome)
                 .arg(c.escritas)
                 .arg(c.sincronas)
                 .arg(c.sincronias)
                 .arg(c.faixas)
                 .arg(c.nomes);
    return l.join('\n');
}

int Gravacao::marca(const QString& nome) const {
    const QString alvo = PrefixoMarca + nome;
    for (size_t i = 0; i < notas_.size(); ++i)
        if (notas_[i].tipo == NotaCorteAbre && notas_[i].b == 1 && QFileInfo(notas_[i].caminho).fileName() == alvo)
            return int(i);
    return -1;
}

// What a cut at a point leaves: which notes' changes are on the disk.
struct Gravacao::Estado {
    std::vector<char> sobrevive;  // per note, up to the point
    int rasgada = -1;             // the write cut at a sector
    int64_t bytesRasgados = 0;
    int duraveis = 0;             // notes on the disk through a sync (for telling points apart)
};

Gravacao::Estado Gravacao::estado(int ponto, Variante v, uint32_t semente) const {
    Estado e;
    const int n = std::min<int>(ponto, int(notas_.size()) - 1);
    e.sobrevive.assign(size_t(n + 1), 0);
    // Syncs of each folder and of everything, by place.
    std::map<QString, std::vector<int>> sincPastas;
    std::vector<int> sincTudo;
    for (int i = 0; i <= n; ++i) {
        const Nota& t = notas_[size_t(i)];
        if (t.tipo == NotaCorteSincPasta) sincPastas[t.caminho].push_back(i);
        if (t.tipo == NotaCorteSincTudo) sincTudo.push_back(i);
    }
    const auto sincDepois = [&](const std::vector<int>& l, int i) {
        return std::upper_bound(l.begin(), l.end(), i) != l.end();
    };
    // Each inode's data: on the disk before its last sync; a range waited for, over bytes the file
    // already held on the disk, reaches it with the disk's next flush.
    std::vector<int> corte(size_t(totalInodes_ + 1), 0);
    std::vector<int64_t> tamanho(size_t(totalInodes_ + 1), -1), tamanhoDisco(size_t(totalInodes_ + 1), -1);
    std::vector<char> soSobrescritas(size_t(totalInodes_ + 1), 1);
    std::vector<int> faixa(size_t(totalInodes_ + 1), -1);
    for (const auto& [inode, foto] : fotoDoInode_) tamanho[size_t(inode)] = tamanhoDisco[size_t(inode)] =
        QFileInfo(foto_ + '/' + foto).size();
    const auto duravel = [&](int inode, int i) {
        corte[size_t(inode)] = std::max(corte[size_t(inode)], i);
        tamanhoDisco[size_t(inode)] = tamanho[size_t(inode)];
        soSobrescritas[size_t(inode)] = 1;
        faixa[size_t(inode)] = -1;
    };
    const auto descarga = [&](int i) {
        for (int k = 1; k <= totalInodes_; ++k)
            if (faixa[size_t(k)] >= 0 && soSobrescritas[size_t(k)]) duravel(k, faixa[size_t(k)]);
        (void)i;
    };
    for (int i = 0; i <= n; ++i) {
        const Nota& t = notas_[size_t(i)];
        const int inode = inodes_[size_t(i)];
        switch (t.tipo) {
        case NotaCorteEscreve: {
            const int64_t fim = t.a + t.dados.size();
            if (fim > tamanho[size_t(inode)] || tamanhoDisco[size_t(inode)] < 0 || fim > tamanhoDisco[size_t(inode)])
                soSobrescritas[size_t(inode)] = 0;
            tamanho[size_t(inode)] = std::max(tamanho[size_t(inode)], fim);
            if (t.marcas & MarcaCorteSincrona) descarga(i);
            break;
        }
        case NotaCorteTrunca:
            tamanho[size_t(inode)] = t.a;
            soSobrescritas[size_t(inode)] = 0;
            break;
        case NotaCorteEstende:
            tamanho[size_t(inode)] = std::max(tamanho[size_t(inode)], t.b);
            soSobrescritas[size_t(inode)] = 0;
            break;
        case NotaCorteAbre:
            if (t.b != 0) tamanho[size_t(inode)] = 0;
            break;
        case NotaCorteSincDados:
            duravel(inode, i);
            descarga(i);
            break;
        case NotaCorteSincPasta: descarga(i); break;
        case NotaCorteSincTudo:
            for (int k = 1; k <= totalInodes_; ++k) duravel(k, i);
            break;
        case NotaCorteFaixa:
            if (inode > 0) faixa[size_t(inode)] = i;
            break;
        default: break;
        }
    }
    // The notes a cut keeps.
    std::vector<char> noDisco(size_t(n + 1), 0);
    for (int i = 0; i <= n; ++i) {
        const Nota& t = notas_[size_t(i)];
        const int inode = inodes_[size_t(i)];
        if (ehDados(t.tipo)) {
            noDisco[size_t(i)] = (t.tipo == NotaCorteEscreve && (t.marcas & MarcaCorteSincrona)) || i < corte[size_t(inode)];
        } else if (ehNome(t)) {
            const auto it = sincPastas.find(pastaDoNome(t));
            noDisco[size_t(i)] = (it != sincPastas.end() && sincDepois(it->second, i)) || sincDepois(sincTudo, i);
        } else {
            noDisco[size_t(i)] = 1;
        }
        if (noDisco[size_t(i)] && (ehDados(t.tipo) || ehNome(t))) ++e.duraveis;
    }
    for (int i = 0; i <= n; ++i) e.sobrevive[size_t(i)] = v == Variante::Morte ? 1 : noDisco[size_t(i)];
    if (v == Variante::Rasgado) {
        std::vector<int> fora;
        for (int i = 0; i <= n; ++i)
            if (!noDisco[size_t(i)] && (ehDados(notas_[size_t(i)].tipo) || ehNome(notas_[size_t(i)]))) fora.push_back(i);
        std::mt19937 gerador(semente * 7919u + uint32_t(ponto));
        const size_t quantos = fora.empty() ? 0 : std::uniform_int_distribution<size_t>(0, fora.size())(gerador);
        for (size_t k = 0; k < quantos; ++k) e.sobrevive[size_t(fora[k])] = 1;
        if (quantos > 0) {
            const int ultima = fora[quantos - 1];
            const Nota& t = notas_[size_t(ultima)];
            if (t.tipo == NotaCorteEscreve && t.dados.size() > 1) {
                // Cut at a sector of the file: what the disk had taken when the power went.
                const int64_t fim = t.a + t.dados.size();
                std::vector<int64_t> limites;
                for (int64_t s = (t.a / 512 + 1) * 512; s < fim; s += 512) limites.push_back(s - t.a);
                limites.push_back(0);
                e.rasgada = ultima;
                e.bytesRasgados = limites[std::uniform_int_distribution<size_t>(0, limites.size() - 1)(gerador)];
            }
        }
    }
    return e;
}

std::vector<int> Gravacao::pontos(const QString& desde, const QString& ate) const {
    int inicio = desde.isEmpty() ? 0 : marca(desde);
    int fim = ate.isEmpty() ? int(notas_.size()) - 1 : marca(ate);
    if (inicio < 0 || fim < 0) return {};
    std::vector<int> candidatos{inicio};
    for (int i = inicio + 1; i <= fim; ++i) {
        const Nota& t = notas_[size_t(i)];
        if (t.tipo == NotaCorteSincDados || t.tipo == NotaCorteSincPasta || t.tipo == NotaCorteSincTudo ||
            (t.tipo == NotaCorteEscreve && (t.marcas & MarcaCorteSincrona)))
            candidatos.push_back(i);
    }
    if (candidatos.back() != fim) candidatos.push_back(fim);
    std::vector<int> pontos;
    int anterior = -1;
    for (int c : candidatos) {
        const int duraveis = estado(c, Variante::Corte, 0).duraveis;
        if (duraveis != anterior || c == fim) pontos.push_back(c);
        anterior = duraveis;
    }
    return pontos;
}

std::vector<int> Gravacao::Amostra(const std::vector<int>& pontos, int n) {
    if (int(pontos.size()) <= n || n < 2) return pontos;
    std::set<int> a;
    for (int k = 0; k < n; ++k) a.insert(pontos[size_t((int64_t(k) * (int64_t(pontos.size()) - 1)) / (n - 1))]);
    // The last points too: where an operation tells it is done, and its last syncs before that.
    for (size_t k = pontos.size() > size_t(n) ? pontos.size() - size_t(n) : 0; k < pontos.size(); ++k) a.insert(pontos[k]);
    return std::vector<int>(a.begin(), a.end());
}

bool Gravacao::reconstrua(int ponto, Variante v, const QString& destino, uint32_t semente) const {
    erroReconstrucao_.clear();
    if (notas_.empty()) {
        erroReconstrucao_ = QStringLiteral("gravação sem notas");
        return false;
    }
    const int n = std::min<int>(ponto, int(notas_.size()) - 1);
    const Estado e = estado(n, v, semente);
    const Estado morte = v == Variante::Morte ? e : estado(n, Variante::Morte, semente);
    // The names: the photo's, then the changes kept, in order.
    std::map<QString, int> nomes;
    std::set<QString> pastas(pastasFoto_.begin(), pastasFoto_.end());
    std::map<int, bool> inodeDePar;
    for (const auto& [inode, rel] : fotoDoInode_) nomes[rel] = inode;
    for (const auto& [inode, rel] : fotoDoInode_)
        if (dePar(rel)) inodeDePar[inode] = true;
    for (int i = 0; i <= n; ++i) {
        const Nota& t = notas_[size_t(i)];
        if (!ehNome(t)) continue;
        const QString& alvo = t.tipo == NotaCorteRenomeia ? t.destino : t.caminho;
        if (dePar(alvo) || dePar(t.caminho)) inodeDePar[inodes_[size_t(i)]] = true;
        const bool fica = e.sobrevive[size_t(i)] || dePar(alvo) || (t.tipo == NotaCorteRenomeia && dePar(t.caminho));
        if (!fica) continue;
        switch (t.tipo) {
        case NotaCorteAbre:
        case NotaCorteLiga: nomes[t.caminho] = inodes_[size_t(i)]; break;
        case NotaCorteRemove: nomes.erase(t.caminho); break;
        case NotaCorteCriaPasta: pastas.insert(t.caminho); break;
        case NotaCorteRemovePasta: pastas.erase(t.caminho); break;
        case NotaCorteRenomeia:
            if (t.marcas & MarcaCortePasta) {
                const QString de = t.caminho + '/', para = t.destino + '/';
                std::map<QString, int> movidos;
                for (auto it = nomes.begin(); it != nomes.end();) {
                    if (it->first.startsWith(de)) {
                        movidos[para + it->first.mid(de.size())] = it->second;
                        it = nomes.erase(it);
                    } else {
                        ++it;
                    }
                }
                for (const auto& m : movidos) nomes[m.first] = m.second;
                std::set<QString> novas;
                for (auto it = pastas.begin(); it != pastas.end();) {
                    if (*it == t.caminho || it->startsWith(de)) {
                        novas.insert(t.destino + it->mid(t.caminho.size()));
                        it = pastas.erase(it);
                    } else {
                        ++it;
                    }
                }
                pastas.insert(novas.begin(), novas.end());
                pastas.insert(t.destino);
            } else {
                nomes.erase(t.caminho);
                nomes[t.destino] = inodes_[size_t(i)];
            }
            break;
        default: break;
        }
    }
    // The folders, each only when the one that holds it is there.
    QDir().mkpath(destino);
    std::set<QString> feitas;
    for (const QString& p : pastas) {
        const QString acima = pastaDe(p);
        if (!acima.isEmpty() && !feitas.count(acima)) continue;
        if (ignorado(p)) continue;
        if (!QDir().mkpath(destino + '/' + p)) {
            erroReconstrucao_ = QStringLiteral("pasta ") + p;
            return false;
        }
        feitas.insert(p);
    }
    // The links as they were (the program makes none).
    for (const auto& [rel, alvo] : ligacoesFoto_) {
        const QString acima = pastaDe(rel);
        if ((acima.isEmpty() || feitas.count(acima)) && !ignorado(rel)) QFile::link(alvo, destino + '/' + rel);
    }
    // Each inode's content: the photo's, then its data changes kept.
    std::map<int, std::vector<int>> mudancas;
    for (int i = 0; i <= n; ++i)
        if (ehDados(notas_[size_t(i)].tipo)) mudancas[inodes_[size_t(i)]].push_back(i);
    std::map<int, QString> escritos;
    for (const auto& [rel, inode] : nomes) {
        if (ignorado(rel)) continue;
        const QString acima = pastaDe(rel);
        if (!acima.isEmpty() && !feitas.count(acima)) continue;
        const QString saida = destino + '/' + rel;
        if (const auto ja = escritos.find(inode); ja != escritos.end()) {
            if (!QFile::copy(ja->second, saida)) {
                erroReconstrucao_ = QStringLiteral("cópia de ") + rel;
                return false;
            }
            continue;
        }
        const auto foto = fotoDoInode_.find(inode);
        if (foto != fotoDoInode_.end()) {
            if (!QFile::copy(foto_ + '/' + foto->second, saida)) {
                erroReconstrucao_ = QStringLiteral("cópia da foto de ") + rel;
                return false;
            }
        }
        const int fd = ::open(QFile::encodeName(saida).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            erroReconstrucao_ = QStringLiteral("arquivo ") + rel;
            return false;
        }
        const bool par = inodeDePar.count(inode) > 0;
        bool ok = true;
        for (int i : mudancas[inode]) {
            if (!(par ? morte.sobrevive[size_t(i)] : e.sobrevive[size_t(i)])) continue;
            const Nota& t = notas_[size_t(i)];
            if (t.tipo == NotaCorteEscreve) {
                const qsizetype quantos = !par && i == e.rasgada ? qsizetype(e.bytesRasgados) : t.dados.size();
                ok = ok && ::pwrite(fd, t.dados.constData(), size_t(quantos), off_t(t.a)) == quantos;
            } else if (t.tipo == NotaCorteTrunca) {
                ok = ok && ::ftruncate(fd, off_t(t.a)) == 0;
            } else if (t.tipo == NotaCorteEstende) {
                struct stat st {};
                if (::fstat(fd, &st) == 0 && st.st_size < t.b) ok = ok && ::ftruncate(fd, off_t(t.b)) == 0;
            }
        }
        ::close(fd);
        if (!ok) {
            erroReconstrucao_ = QStringLiteral("escrita em ") + rel;
            return false;
        }
        escritos[inode] = saida;
    }
    return true;
}

QString Gravacao::confiraFinal() const {
    QTemporaryDir final_;
    if (notas_.empty()) return QStringLiteral("gravação sem notas");
    if (!reconstrua(int(notas_.size()) - 1, Variante::Morte, final_.path())) return erroReconstrucao_;
    QStringList diferencas;
    std::set<QString> vistos;
    QDirIterator it(raiz_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString abs = it.next();
        const QString rel = relativo(raiz_, abs);
        if (ignorado(rel)) continue;
        const QFileInfo real(abs), feito(final_.path() + '/' + rel);
        vistos.insert(rel);
        if (real.isSymLink()) {
            if (!feito.isSymLink() || feito.symLinkTarget() != real.symLinkTarget())
                diferencas << QStringLiteral("ligação difere: ") + rel;
            continue;
        }
        if (real.isDir()) {
            if (!feito.isDir()) diferencas << QStringLiteral("pasta ausente: ") + rel;
            continue;
        }
        if (!real.isFile()) continue;
        QByteArray a, b;
        if (!feito.isFile()) diferencas << QStringLiteral("arquivo ausente: ") + rel;
        else if (!leiaTudo(abs, a) || !leiaTudo(feito.filePath(), b) || a != b)
            diferencas << QStringLiteral("conteúdo difere: ") + rel + QStringLiteral(" (") + QString::number(a.size()) +
                              QStringLiteral(" contra ") + QString::number(b.size()) + QStringLiteral(" bytes)");
    }
    QDirIterator feitos(final_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
    while (feitos.hasNext()) {
        const QString rel = relativo(final_.path(), feitos.next());
        if (!vistos.count(rel)) diferencas << QStringLiteral("a mais: ") + rel;
    }
    return diferencas.mid(0, 20).join('\n');
}

QString PontoCorte::nome() const {
    return QStringLiteral("ponto ") + QString::number(ponto) + ' ' + QString::fromLatin1(NomeVariante(variante)) +
           (variante == Variante::Rasgado ? QStringLiteral(" semente ") + QString::number(semente) : QString());
}

std::vector<PontoCorte> PontosAVerificar(const Gravacao& g, const QString& desde, const QString& ate, int amostra) {
    const bool todos = qEnvironmentVariableIntValue("PDV_CORTE_TODOS") == 1;
    const std::vector<int> pontos = todos ? g.pontos(desde, ate) : Gravacao::Amostra(g.pontos(desde, ate), amostra);
    std::vector<PontoCorte> l;
    for (const Variante v : {Variante::Corte, Variante::Rasgado, Variante::Morte})
        for (const int p : pontos) l.push_back({p, v, uint32_t(p) * 31u + 7u});
    return l;
}

std::map<QString, QString> Fatos(const QByteArray& saida) {
    std::map<QString, QString> f;
    for (const QByteArray& linha : saida.split('\n'))
        if (linha.startsWith("FATO ")) {
            const QString l = QString::fromUtf8(linha.mid(5)).trimmed();
            const qsizetype igual = l.indexOf('=');
            if (igual > 0) f[l.left(igual)] = l.mid(igual + 1);
        }
    return f;
}

void DigaFato(const QString& nome, const QString& valor) {
    std::fprintf(stderr, "FATO %s=%s\n", nome.toUtf8().constData(), valor.toUtf8().constData());
    std::fflush(stderr);
}

int RodePrograma(const QString& programa, const QStringList& argumentos, const QList<QPair<QString, QString>>& ambiente,
                 const Gravacao* gravacao, QByteArray* saida, int limiteMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valor] : ambiente) env.insert(nome, valor);
    if (gravacao)
        for (const auto& [nome, valor] : gravacao->ambiente()) env.insert(nome, valor);
    p.setProcessEnvironment(env);
    p.start(programa, argumentos);
    const bool terminou = p.waitForFinished(limiteMs);
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    if (saida) *saida = p.readAllStandardOutput() + p.readAllStandardError();
    if (!terminou) return -2;
    return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
}

int RodeTeste(const QString& filtro, const QList<QPair<QString, QString>>& ambiente, const Gravacao* gravacao,
              QByteArray* saida, int limiteMs) {
    return RodePrograma(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro},
                        ambiente, gravacao, saida, limiteMs);
}

QString DiscoAposMarca(const QString& raiz, const QString& filtro, const QList<QPair<QString, QString>>& ambiente,
                       const QString& marca, const QString& destino, Variante v) {
    Gravacao g(raiz);
    if (!g.valida()) return g.erro();
    QByteArray saida;
    QList<QPair<QString, QString>> todo = ambiente;
    todo << QPair<QString, QString>{QStringLiteral("PDV_CORTE_PASTA"), g.raiz()};
    const int r = RodeTeste(filtro, todo, &g, &saida);
    if (r != 0) return QStringLiteral("a execução gravada terminou com %1: ").arg(r) + QString::fromLocal8Bit(saida);
    if (!g.leia()) return g.erro();
    if (const QString d = g.confiraFinal(); !d.isEmpty()) return QStringLiteral("o gravador não viu tudo: ") + d;
    const int ponto = g.marca(marca);
    if (ponto < 0) return QStringLiteral("a marca ") + marca + QStringLiteral(" não foi feita: ") + QString::fromLocal8Bit(saida);
    if (!g.reconstrua(ponto, v, destino)) return g.erroReconstrucao();
    return {};
}

}  // namespace CorteEnergia
