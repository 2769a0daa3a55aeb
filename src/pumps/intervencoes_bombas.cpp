#include "pumps/intervencoes_bombas.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <algorithm>
#include <map>

namespace {

QString semLeitura(const QString& motivo) {
    return QStringLiteral("Não foi possível ler as ") + FonteIntervencoes + QStringLiteral(": ") + motivo;
}

// Fixed-width pieces of the B2 record; a number wider than its field is refused, never cut.
class CamposB2 {
public:
    void texto(const QString& t, int largura) { linha_ += t.left(largura).leftJustified(largura, u' '); }
    void esquerda(int64_t n, int largura, const char* campo) {
        const QString t = QString::number(n);
        if (t.size() > largura || n < 0) falhe(t, largura, campo);
        linha_ += t.leftJustified(largura, u' ').left(largura);
    }
    void zeros(int64_t n, int largura, const char* campo) {
        const QString t = QString::number(n);
        if (t.size() > largura || n < 0) falhe(t, largura, campo);
        linha_ += t.rightJustified(largura, u'0').right(largura);
    }
    const QString& linha() const { return linha_; }
    const QString& falha() const { return falha_; }

private:
    void falhe(const QString& t, int largura, const char* campo) {
        if (falha_.isEmpty())
            falha_ = QStringLiteral("B2, ") + QLatin1String(campo) + QStringLiteral(": ") + t +
                     QStringLiteral(" não cabe em ") + QString::number(largura) + QStringLiteral(" posições");
    }
    QString linha_ = QStringLiteral("B2"), falha_;
};

// A totalizer in thousandths of a litre.
int64_t milesimos(Valor v) { return v.bruto() / (Valor::Escala / 1000); }

}  // namespace

bool LeiaIntervencoesPeriodo(int32_t de, int32_t ate, std::vector<IntervencaoBico>& lista, QString& falha,
                             int* manutencoes) {
    lista.clear();
    if (manutencoes) *manutencoes = 0;
    if (!frmMain().BDServerConectado) {
        falha = semLeitura(QStringLiteral("o banco de dados do servidor não está conectado."));
        return false;
    }
    ConsultaPtr m, b, l;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(m, t);
    if (!m) {
        falha = semLeitura(QStringLiteral("o banco de dados do servidor não está conectado."));
        return false;
    }
    t->SomenteLeitura = true;
    BD().FB_CriarQueryServerNaTransacao(b, *t);
    BD().FB_CriarQueryServerNaTransacao(l, *t);
    m->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_MAIN where DELETED = 'F' and DATA_LANCAMENTO >= :DE and "
                                "DATA_LANCAMENTO <= :ATE order by INDEXFIELD"));
    m->parametro(QStringLiteral("DE"), de);
    m->parametro(QStringLiteral("ATE"), ate);
    if (!BD().FB_OpenQuery(*m)) {
        falha = semLeitura(m->erro().texto());
        return false;
    }
    std::vector<IntervencaoBico> lidas;
    int contadas = 0;
    for (; !m->eof(); m->proximo()) {
        ++contadas;
        IntervencaoBico base;
        base.manutencao = m->campo(QStringLiteral("INDEXFIELD")).inteiro();
        base.dia = m->campo(QStringLiteral("DATA_LANCAMENTO")).inteiro();
        base.segundos = m->campo(QStringLiteral("HORA_LANCAMENTO")).inteiro();
        base.laudo = m->campo(QStringLiteral("NUMERO_LAUDO")).texto().trimmed();
        base.empresa = m->campo(QStringLiteral("INTERVENTORA_NOME")).texto().trimmed();
        base.cnpjEmpresa = m->campo(QStringLiteral("INTERVENTORA_CNPJ")).inteiro64();
        base.cpfTecnico = m->campo(QStringLiteral("TECNICO_CPF")).inteiro64();
        // The seals by the nozzle's back-office code.
        std::map<int64_t, std::pair<QStringList, QStringList>> lacres;
        l->feche();
        l->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_LACRES where INDEXFIELD = :INDEXFIELD"));
        l->parametro(QStringLiteral("INDEXFIELD"), base.manutencao);
        if (!BD().FB_OpenQuery(*l)) {
            falha = semLeitura(l->erro().texto());
            return false;
        }
        for (; !l->eof(); l->proximo()) {
            auto& par = lacres[l->campo(QStringLiteral("BICO_CODIGOPEMU")).inteiro64()];
            (l->campo(QStringLiteral("TIPO_LACRE")).inteiro() != 0 ? par.second : par.first)
                << l->campo(QStringLiteral("NUMERO_LACRE")).texto().trimmed();
        }
        b->feche();
        b->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_BICOS where INDEXFIELD = :INDEXFIELD and "
                                    "DELETED = 'F' order by BICO_NUMEROLMC"));
        b->parametro(QStringLiteral("INDEXFIELD"), base.manutencao);
        if (!BD().FB_OpenQuery(*b)) {
            falha = semLeitura(b->erro().texto());
            return false;
        }
        for (; !b->eof(); b->proximo()) {
            IntervencaoBico i = base;
            i.bicoIndice = b->campo(QStringLiteral("BICO_INDEXFIELD")).inteiro();
            i.bicoNumero = b->campo(QStringLiteral("BICO_NUMEROLMC")).inteiro();
            i.bomba = b->campo(QStringLiteral("BICO_NUMEROBOMBA")).inteiro();
            i.motivo = b->campo(QStringLiteral("MOTIVO_INTERVENCAO")).texto().trimmed();
            i.anterior = b->campo(QStringLiteral("ENCERRANTE_ANTERIOR")).valor();
            i.posterior = b->campo(QStringLiteral("ENCERRANTE_POSTERIOR")).valor();
            i.diferenca = b->campo(QStringLiteral("DIFERENCA")).valor();
            const auto s = lacres.find(b->campo(QStringLiteral("BICO_CODIGOPEMU")).inteiro64());
            if (s != lacres.end()) {
                i.removidos = s->second.first;
                i.aplicados = s->second.second;
            }
            lidas.push_back(std::move(i));
        }
    }
    lista = std::move(lidas);
    if (manutencoes) *manutencoes = contadas;
    return true;
}

bool RegistrosB2ManutencaoBomba(int32_t de, int32_t ate, QStringList& linhas, QString& falha) {
    linhas.clear();
    std::vector<IntervencaoBico> lista;
    return LeiaIntervencoesPeriodo(de, ate, lista, falha) && RegistrosB2(lista, linhas, falha);
}

bool RegistrosB2(const std::vector<IntervencaoBico>& lista, QStringList& linhas, QString& falha) {
    linhas.clear();
    const int64_t cnpj = TireMascara(frmMain().CNPJ).toLongLong();
    QStringList b2;
    for (const IntervencaoBico& i : lista) {
        CamposB2 c;
        c.zeros(cnpj, 14, "CNPJ");
        c.esquerda(i.bomba, 3, "bomba");
        c.esquerda(i.bicoNumero, 3, "bico");
        c.texto(DataToAAAAMMDD(DiaSerialToData(i.dia)), 8);
        c.texto(ReturnSoDigitos(SegundosToHora(i.segundos)).rightJustified(6, u'0'), 6);
        c.texto(i.motivo, 50);
        c.zeros(i.cnpjEmpresa, 14, "CNPJ da interventora");
        c.zeros(i.cpfTecnico, 11, "CPF do técnico");
        c.texto(i.removidos.join(u','), 15);
        c.texto(i.aplicados.join(u','), 15);
        c.zeros(milesimos(i.anterior), 15, "encerrante anterior");
        c.zeros(milesimos(i.posterior), 15, "encerrante posterior");
        if (!c.falha().isEmpty()) {
            falha = c.falha();
            return false;
        }
        b2 << c.linha();
    }
    // By date, then pump, then nozzle; equal keys keep their order.
    std::stable_sort(b2.begin(), b2.end(), [](const QString& a, const QString& b) {
        const auto chave = [](const QString& l) { return l.mid(22, 8) + l.mid(16, 3) + l.mid(19, 3); };
        return chave(a) < chave(b);
    });
    linhas = b2;
    return true;
}
