// The simulated printer's state file: one "key=value" line per field, lists as numbered keys
// whose values hold their parts separated by tabs. Written whole to a new file that then takes
// the old one's name, so a process killed at any moment leaves the old state or the new one.
#include "printers/simulador/ecf_simulado.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/valores.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* Arquivo = "ESTADO.TXT";
constexpr const char* Formato = "dd/MM/yyyy";
// The last line of a state written whole.
constexpr const char* FimDoEstado = "FIM=1\r\n";

QString v(Valor x) { return ValorToTexto4Dec(x); }
Valor v(const QString& t) { return TextoToValor4Dec(t); }
QString limpe(QString t) { return t.replace('\t', ' ').replace('\r', ' ').replace('\n', ' '); }

class Escrita {
public:
    void campo(const QString& chave, const QString& valor) { texto_ += chave + '=' + limpe(valor) + "\r\n"; }
    void campo(const QString& chave, int32_t valor) { campo(chave, QString::number(valor)); }
    void campo(const QString& chave, Valor valor) { campo(chave, v(valor)); }
    void campo(const QString& chave, bool valor) { campo(chave, QString(valor ? "S" : "N")); }
    void campo(const QString& chave, const QDate& d) { campo(chave, d.isValid() ? d.toString(Formato) : QString()); }
    void partes(const QString& chave, int n, const QStringList& partes) { texto_ += linhaPartes(chave, n, partes); }
    // A line already in the file's bytes.
    void bytes(const QByteArray& linha) {
        descarregue();
        bytes_ += linha;
    }
    QByteArray bytes() {
        descarregue();
        return bytes_;
    }

    static QString linhaPartes(const QString& chave, int n, const QStringList& partes) {
        QStringList limpas;
        for (const QString& p : partes) limpas << limpe(p);
        return chave + '.' + QString::number(n) + '=' + limpas.join('\t') + "\r\n";
    }

private:
    void descarregue() {
        bytes_ += Codec::paraWin1252(texto_);
        texto_.clear();
    }
    QString texto_;
    QByteArray bytes_;
};

bool mesmoItem(const ItemECFSimulado& a, const ItemECFSimulado& b) {
    return a.codigo == b.codigo && a.descricao == b.descricao && a.aliquota == b.aliquota && a.unidade == b.unidade &&
           a.quantidade == b.quantidade && a.preco == b.preco && a.desconto == b.desconto &&
           a.acrescimo == b.acrescimo && a.total == b.total && a.cancelado == b.cancelado;
}

class Leitura {
public:
    explicit Leitura(const QByteArray& bytes) {
        for (const QByteArray& bruta : bytes.split('\n')) {
            QString linha = Codec::deWin1252(bruta);
            if (linha.endsWith('\r')) linha.chop(1);
            const int igual = linha.indexOf('=');
            if (igual > 0) campos_.insert(linha.left(igual), linha.mid(igual + 1));
        }
    }
    bool vazio() const { return campos_.isEmpty(); }
    void campo(const QString& chave, QString& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = *it;
    }
    void campo(const QString& chave, int32_t& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = it->toInt();
    }
    void campo(const QString& chave, Valor& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = v(*it);
    }
    void campo(const QString& chave, bool& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = *it == "S";
    }
    void campo(const QString& chave, QDate& alvo) const {
        if (auto it = campos_.find(chave); it != campos_.end()) alvo = QDate::fromString(*it, Formato);
    }
    // The numbered entries chave.1, chave.2 ... until the first missing one.
    QList<QStringList> lista(const QString& chave, int partes) const {
        QList<QStringList> r;
        for (int n = 1;; ++n) {
            auto it = campos_.find(chave + '.' + QString::number(n));
            if (it == campos_.end()) break;
            QStringList p = it->split('\t');
            while (p.size() < partes) p << QString();
            r << p;
        }
        return r;
    }

private:
    QHash<QString, QString> campos_;
};

QString nomeDocumento(DocumentoECF d) {
    switch (d) {
    case DocumentoECF::Cupom: return QStringLiteral("CUPOM");
    case DocumentoECF::Pagamento: return QStringLiteral("PAGAMENTO");
    case DocumentoECF::Relatorio: return QStringLiteral("RELATORIO");
    case DocumentoECF::Vinculado: return QStringLiteral("VINCULADO");
    case DocumentoECF::Livre: break;
    }
    return QStringLiteral("LIVRE");
}

DocumentoECF documentoDoNome(const QString& n) {
    if (n == "CUPOM") return DocumentoECF::Cupom;
    if (n == "PAGAMENTO") return DocumentoECF::Pagamento;
    if (n == "RELATORIO") return DocumentoECF::Relatorio;
    if (n == "VINCULADO") return DocumentoECF::Vinculado;
    return DocumentoECF::Livre;
}

void escreva(Escrita& w, const QString& chave, const QList<TotalizadorECFSimulado>& lista) {
    for (int i = 0; i < lista.size(); ++i)
        w.partes(chave, i + 1, {lista[i].nome, v(lista[i].totalDia), QString::number(lista[i].contador)});
}

QList<TotalizadorECFSimulado> leia(const Leitura& r, const QString& chave) {
    QList<TotalizadorECFSimulado> lista;
    for (const QStringList& p : r.lista(chave, 3)) lista << TotalizadorECFSimulado{p[0], v(p[1]), p[2].toInt()};
    return lista;
}

}  // namespace

void ECFSimulado::carregue() {
    // The state file; without it, a new state that was complete when its writer died.
    QFile f(caminho(pasta_, Arquivo));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.readAll();
    } else {
        QFile novo(caminho(pasta_, Arquivo) + ".novo");
        if (novo.open(QIODevice::ReadOnly)) bytes = novo.readAll();
        if (!bytes.endsWith(FimDoEstado)) return;
    }
    const Leitura r(bytes);
    if (r.vazio()) return;
    EstadoECFSimulado& e = e_;
    r.campo("NumeroSerie", e.NumeroSerie);
    r.campo("NumeroCaixa", e.NumeroCaixa);
    r.campo("CNPJ", e.CNPJ);
    r.campo("IE", e.IE);
    r.campo("Marca", e.Marca);
    r.campo("Modelo", e.Modelo);
    r.campo("Tipo", e.Tipo);
    r.campo("Firmware", e.Firmware);
    r.campo("DataHoraUsuario", e.DataHoraUsuario);
    r.campo("DataHoraSoftwareBasico", e.DataHoraSoftwareBasico);
    r.campo("Substituicoes", e.Substituicoes);
    r.campo("IdAplicativo", e.IdAplicativo);
    r.campo("CapacidadeMemoriaFiscal", e.CapacidadeMemoriaFiscal);
    r.campo("COO", e.COO);
    r.campo("CCF", e.CCF);
    r.campo("GNF", e.GNF);
    r.campo("GRG", e.GRG);
    r.campo("CDC", e.CDC);
    r.campo("CRZ", e.CRZ);
    r.campo("CRO", e.CRO);
    r.campo("GrandeTotal", e.GrandeTotal);
    r.campo("HorarioVerao", e.HorarioVerao);
    r.campo("Truncamento", e.Truncamento);
    r.campo("Moeda", e.Moeda);
    r.campo("Unidade", e.Unidade);
    r.campo("LinhasEntreCupons", e.LinhasEntreCupons);
    e.Aliquotas.clear();
    for (const QStringList& p : r.lista("Aliquota", 3))
        e.Aliquotas << AliquotaECFSimulada{v(p[0]), p[1] == "S", v(p[2])};
    e.FormasPagamento = leia(r, "FormaPagamento");
    e.NaoFiscais = leia(r, "NaoFiscal");
    e.Relatorios = leia(r, "Relatorio");
    e.Departamentos.clear();
    for (const QStringList& p : r.lista("Departamento", 1)) e.Departamentos << p[0];
    r.campo("DataMovimento", e.DataMovimento);
    r.campo("DataUltimaReducao", e.DataUltimaReducao);
    r.campo("HoraUltimaReducao", e.HoraUltimaReducao);
    r.campo("VendaBruta", e.VendaBruta);
    r.campo("Cancelamentos", e.Cancelamentos);
    r.campo("Descontos", e.Descontos);
    r.campo("Acrescimos", e.Acrescimos);
    r.campo("Sangrias", e.Sangrias);
    r.campo("Suprimentos", e.Suprimentos);
    r.campo("TotalSubstituicao", e.TotalSubstituicao);
    r.campo("TotalIsencao", e.TotalIsencao);
    r.campo("TotalNaoIncidencia", e.TotalNaoIncidencia);
    QString documento;
    r.campo("Documento", documento);
    e.Documento = documentoDoNome(documento);
    r.campo("CupomDocumento", e.CupomDocumento);
    r.campo("CupomNome", e.CupomNome);
    r.campo("CupomEndereco", e.CupomEndereco);
    e.Itens.clear();
    for (const QStringList& p : r.lista("Item", 10)) {
        ItemECFSimulado i;
        i.codigo = p[0];
        i.descricao = p[1];
        i.aliquota = p[2];
        i.unidade = p[3];
        i.quantidade = v(p[4]);
        i.preco = v(p[5]);
        i.desconto = v(p[6]);
        i.acrescimo = v(p[7]);
        i.total = v(p[8]);
        i.cancelado = p[9] == "S";
        e.Itens << i;
    }
    r.campo("Ajuste", e.Ajuste);
    e.Pagamentos.clear();
    for (const QStringList& p : r.lista("Pagamento", 2)) e.Pagamentos << PagamentoECFSimulado{p[0], v(p[1])};
    r.campo("UltimoCupomCancelavel", e.UltimoCupomCancelavel);
    e.PagamentosUltimoCupom.clear();
    for (const QStringList& p : r.lista("PagamentoUltimoCupom", 2))
        e.PagamentosUltimoCupom << PagamentoECFSimulado{p[0], v(p[1])};
    r.campo("COOUltimoCupom", e.COOUltimoCupom);
    r.campo("TotalUltimoCupom", e.TotalUltimoCupom);
    e.UltimaReducao.clear();
    for (const QStringList& p : r.lista("UltimaReducao", 1)) e.UltimaReducao << p[0];
    for (const QStringList& p : r.lista("MemoriaFiscal", 6))
        e.MemoriaFiscal << ReducaoMFSimulada{QDate::fromString(p[0], Formato), QDate::fromString(p[1], Formato),
                                             p[2].toInt(), p[3].toInt(), v(p[4]), v(p[5])};
}

void ECFSimulado::salve() {
    const EstadoECFSimulado& e = e_;
    Escrita w;
    w.campo("NumeroSerie", e.NumeroSerie);
    w.campo("NumeroCaixa", e.NumeroCaixa);
    w.campo("CNPJ", e.CNPJ);
    w.campo("IE", e.IE);
    w.campo("Marca", e.Marca);
    w.campo("Modelo", e.Modelo);
    w.campo("Tipo", e.Tipo);
    w.campo("Firmware", e.Firmware);
    w.campo("DataHoraUsuario", e.DataHoraUsuario);
    w.campo("DataHoraSoftwareBasico", e.DataHoraSoftwareBasico);
    w.campo("Substituicoes", e.Substituicoes);
    w.campo("IdAplicativo", e.IdAplicativo);
    w.campo("CapacidadeMemoriaFiscal", e.CapacidadeMemoriaFiscal);
    w.campo("COO", e.COO);
    w.campo("CCF", e.CCF);
    w.campo("GNF", e.GNF);
    w.campo("GRG", e.GRG);
    w.campo("CDC", e.CDC);
    w.campo("CRZ", e.CRZ);
    w.campo("CRO", e.CRO);
    w.campo("GrandeTotal", e.GrandeTotal);
    w.campo("HorarioVerao", e.HorarioVerao);
    w.campo("Truncamento", e.Truncamento);
    w.campo("Moeda", e.Moeda);
    w.campo("Unidade", e.Unidade);
    w.campo("LinhasEntreCupons", e.LinhasEntreCupons);
    for (int i = 0; i < e.Aliquotas.size(); ++i)
        w.partes("Aliquota", i + 1,
                 {v(e.Aliquotas[i].taxa), e.Aliquotas[i].iss ? "S" : "N", v(e.Aliquotas[i].totalDia)});
    escreva(w, "FormaPagamento", e.FormasPagamento);
    escreva(w, "NaoFiscal", e.NaoFiscais);
    escreva(w, "Relatorio", e.Relatorios);
    for (int i = 0; i < e.Departamentos.size(); ++i) w.partes("Departamento", i + 1, {e.Departamentos[i]});
    w.campo("DataMovimento", e.DataMovimento);
    w.campo("DataUltimaReducao", e.DataUltimaReducao);
    w.campo("HoraUltimaReducao", e.HoraUltimaReducao);
    w.campo("VendaBruta", e.VendaBruta);
    w.campo("Cancelamentos", e.Cancelamentos);
    w.campo("Descontos", e.Descontos);
    w.campo("Acrescimos", e.Acrescimos);
    w.campo("Sangrias", e.Sangrias);
    w.campo("Suprimentos", e.Suprimentos);
    w.campo("TotalSubstituicao", e.TotalSubstituicao);
    w.campo("TotalIsencao", e.TotalIsencao);
    w.campo("TotalNaoIncidencia", e.TotalNaoIncidencia);
    w.campo("Documento", nomeDocumento(e.Documento));
    w.campo("CupomDocumento", e.CupomDocumento);
    w.campo("CupomNome", e.CupomNome);
    w.campo("CupomEndereco", e.CupomEndereco);
    // An open coupon's items make most of the file: the line of an item that did not change since
    // the last write is taken as it was.
    linhasItens_.resize(qMin(linhasItens_.size(), e.Itens.size()));
    for (int i = 0; i < e.Itens.size(); ++i) {
        const ItemECFSimulado& it = e.Itens[i];
        if (i < linhasItens_.size() && mesmoItem(linhasItens_[i].item, it)) {
            w.bytes(linhasItens_[i].bytes);
            continue;
        }
        const QByteArray linha = Codec::paraWin1252(Escrita::linhaPartes(
            "Item", i + 1,
            {it.codigo, it.descricao, it.aliquota, it.unidade, v(it.quantidade), v(it.preco), v(it.desconto),
             v(it.acrescimo), v(it.total), it.cancelado ? "S" : "N"}));
        if (i < linhasItens_.size()) linhasItens_[i] = {it, linha};
        else linhasItens_.append({it, linha});
        w.bytes(linha);
    }
    w.campo("Ajuste", e.Ajuste);
    for (int i = 0; i < e.Pagamentos.size(); ++i)
        w.partes("Pagamento", i + 1, {e.Pagamentos[i].forma, v(e.Pagamentos[i].valor)});
    w.campo("UltimoCupomCancelavel", e.UltimoCupomCancelavel);
    for (int i = 0; i < e.PagamentosUltimoCupom.size(); ++i)
        w.partes("PagamentoUltimoCupom", i + 1,
                 {e.PagamentosUltimoCupom[i].forma, v(e.PagamentosUltimoCupom[i].valor)});
    w.campo("COOUltimoCupom", e.COOUltimoCupom);
    w.campo("TotalUltimoCupom", e.TotalUltimoCupom);
    for (int i = 0; i < e.UltimaReducao.size(); ++i) w.partes("UltimaReducao", i + 1, {e.UltimaReducao[i]});
    for (int i = 0; i < e.MemoriaFiscal.size(); ++i) {
        const ReducaoMFSimulada& z = e.MemoriaFiscal[i];
        w.partes("MemoriaFiscal", i + 1,
                 {z.movimento.toString(Formato), z.data.toString(Formato), QString::number(z.crz),
                  QString::number(z.coo), v(z.grandeTotal), v(z.vendaBruta)});
    }

    // The new state is written whole to a file of its own, marked complete at its end; then the
    // old file goes and the new one takes its name. A process that dies at any moment leaves the
    // old state or the complete new one, which the next load takes. The old file is removed, not
    // overwritten: replacing a file makes the file system flush it to the disk, which would make
    // every command cost milliseconds. No sync: the printer is simulated.
    const QString arquivo = caminho(pasta_, Arquivo);
    const QByteArray novo = QFile::encodeName(arquivo + ".novo");
    int fd;
    do fd = ::open(novo.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return;
    const QByteArray bytes = w.bytes() + FimDoEstado;
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t r = ::write(fd, bytes.constData() + escritos, size_t(bytes.size() - escritos));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        escritos += r;
    }
    ::close(fd);
    if (escritos != bytes.size()) return;
    const QByteArray atual = QFile::encodeName(arquivo);
    ::unlink(atual.constData());
    ::rename(novo.constData(), atual.constData());
}
