#pragma once
// The simulated fiscal printer: one state model of a real ECF, shared by every printer model the
// till speaks. The serial program answers MP-20 FI frames with it on a pseudo-terminal and the
// BemaFI32 stand-in calls it in-process; both are thin front-ends over the operations here.
//
// The state lives in the printer's folder, written after every command that changes it (two files
// overwritten in turn, each with its sequence and check; one writer at a time, as the printer
// serves one till), so that a till killed at any moment, even in the middle of a write, finds the
// printer as the last whole write left it, open coupon included. An item sold is not a whole
// write: it is appended to ESTADO_ITENS.TXT as one checked record naming the whole write it
// follows, and a load applies the records of the newest whole write in their order. JORNAL.TXT keeps every command
// received and every line "printed"; FALHAS.INI holds the switches that make it fail.
#include "common/estado_pasta.h"
#include "common/valor.h"
#include "printers/simulador/falhas_ecf.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// Why a command was refused; each front-end turns it into its own status bits or return code.
enum class RecusaECF {
    Nenhuma,
    ComandoInexistente,        // ST1 4
    NumeroParametros,          // ST1 1
    TipoParametro,             // ST2 128
    DocumentoAberto,           // ST1 2: the command needs no document open
    NaoExecutado,              // ST2 1: wrong moment (no coupon, day closed, Z pending ...)
    AliquotaNaoProgramada,     // ST2 16
    AliquotasLotadas,          // ST2 8
    FormaNaoProgramada,        // ST2 128
    TotalizadorNaoProgramado,  // ST2 128
    CancelamentoNaoPermitido,  // ST2 4
    MemoriaLotada,             // ST2 64
    FimPapel,                  // ST1 128
};

// The answer of one command: the status bytes as the printer sends them and the refusal.
struct StatusECF {
    uint8_t st1 = 0, st2 = 0, st3 = 0;
    RecusaECF recusa = RecusaECF::Nenhuma;
    bool executado() const { return recusa == RecusaECF::Nenhuma; }
};

// The document the printer has open.
enum class DocumentoECF { Livre, Cupom, Pagamento, Relatorio, Vinculado };

struct ItemECFSimulado {
    QString codigo, descricao, aliquota, unidade;  // aliquota: "01".."16", "FF", "II" or "NN"
    Valor quantidade, preco, desconto, acrescimo, total;  // total: quantity x price, 2 decimals
    // The item's share of the coupon's discount (below 0) or surcharge at the closing.
    Valor rateio;
    bool cancelado = false;
    Valor liquido() const { return cancelado ? Valor() : total - desconto + acrescimo; }
    // What its tax totalizer holds of it.
    Valor totalizado() const { return cancelado ? Valor() : liquido() + rateio; }
};

struct PagamentoECFSimulado {
    QString forma;
    Valor valor;
};

struct AliquotaECFSimulada {
    Valor taxa;       // 18,00
    bool iss = false;
    Valor totalDia;
};

// One reduction as the fiscal memory keeps it, for good.
struct ReducaoMFSimulada {
    QDate movimento, data;   // the day it closed and the day it was printed
    int32_t crz = 0, coo = 0;
    Valor grandeTotal, vendaBruta;
};

// The range of a fiscal-memory reading: by movement dates or by reduction counters.
struct FaixaMemoriaFiscal {
    bool porData = true;
    QDate dataInicial, dataFinal;
    int32_t inicial = 0, final_ = 0;
};

struct TotalizadorECFSimulado {
    QString nome;
    Valor totalDia;
    int32_t contador = 0;
};

// Everything a real printer keeps, in plain fields.
struct EstadoECFSimulado {
    // Identity.
    QString NumeroSerie = QStringLiteral("BE091110100011223344");
    int32_t NumeroCaixa = 1;
    // The demo station's company (that of the test certificates), whose documents its journal
    // must name alike.
    QString CNPJ = QStringLiteral("12345678000195"), IE = QStringLiteral("111222333444");
    QString Marca = QStringLiteral("BEMATECH"), Modelo = QStringLiteral("MP-4200 TH FI"),
            Tipo = QStringLiteral("ECF-IF"), Firmware = QStringLiteral("010300");
    QString DataHoraUsuario = QStringLiteral("02/01/2024 08:00:00");
    QString DataHoraSoftwareBasico = QStringLiteral("02/01/2024 08:00:00");
    int32_t Substituicoes = 1;
    QString IdAplicativo;
    int32_t CapacidadeMemoriaFiscal = 1825;   // reductions the fiscal memory holds

    // Counters and totals.
    int32_t COO = 0, CCF = 0, GNF = 0, GRG = 0, CDC = 0, CRZ = 0, CRO = 1;
    Valor GrandeTotal;

    // Settings.
    bool HorarioVerao = false, Truncamento = false;
    QString Moeda = QStringLiteral("R$"), Unidade = QStringLiteral("UN");
    int32_t LinhasEntreCupons = 0;
    QList<AliquotaECFSimulada> Aliquotas;
    QList<TotalizadorECFSimulado> FormasPagamento{{QStringLiteral("Dinheiro"), {}, 0}};
    QList<TotalizadorECFSimulado> NaoFiscais;
    QList<TotalizadorECFSimulado> Relatorios{{QStringLiteral("RELATORIO GERAL"), {}, 0}};
    QStringList Departamentos;

    // The day.
    QDate DataMovimento;          // first document of the day; invalid when the day is closed
    QDate DataUltimaReducao;
    QString HoraUltimaReducao;    // hhmmss
    Valor VendaBruta, Cancelamentos, Descontos, Acrescimos, Sangrias, Suprimentos;
    Valor TotalSubstituicao, TotalIsencao, TotalNaoIncidencia;

    // The open document and the last coupon.
    DocumentoECF Documento = DocumentoECF::Livre;
    QString CupomDocumento, CupomNome, CupomEndereco;
    QList<ItemECFSimulado> Itens;
    Valor Ajuste;                 // surcharge above 0, discount below 0, set when paying starts
    QList<PagamentoECFSimulado> Pagamentos;
    bool UltimoCupomCancelavel = false;
    QList<PagamentoECFSimulado> PagamentosUltimoCupom;
    int32_t COOUltimoCupom = 0;
    Valor TotalUltimoCupom;

    // The last reduction as DadosUltimaReducao gives it: the 16 fields, already formatted.
    QStringList UltimaReducao;
    // Every reduction made, oldest first.
    QList<ReducaoMFSimulada> MemoriaFiscal;
};

class ECFSimulado {
public:
    // Loads the state of the printer kept in pasta (a new printer when there is none).
    explicit ECFSimulado(const QString& pasta);

    const QString& pasta() const { return pasta_; }
    // The newest whole state kept in pasta as its "key=value" lines, and lines written in its place
    // as the newest (tests set fields no command reaches).
    static QByteArray textoEstado(const QString& pasta);
    static bool graveTextoEstado(const QString& pasta, const QByteArray& texto);
    const EstadoECFSimulado& dados() const { return e_; }

    // Every command passes here first: it is written to the journal, the fault switches are
    // read again, and the answer says which failure, if any, the front-end must play.
    FalhaComandoECF receba(const QString& comando);

private:
    class DiarioAberto;

public:
    // While one lives, the lines written belong to one command from the front-end: the journal's
    // name is looked up once for all of them, and they go in one write, at the command's end or
    // before anything else it writes. Lines written outside a command go one by one.
    class Comando {
    public:
        explicit Comando(const ECFSimulado& ecf) : ecf_(ecf) { ecf_.diario_.comeceComando(); }
        ~Comando() { ecf_.diario_.termineComando(ecf_.nomeJornal_); }
        Comando(const Comando&) = delete;
        Comando& operator=(const Comando&) = delete;

    private:
        const ECFSimulado& ecf_;
    };
    // Writes out the lines the command in course has gathered: the front-end calls it before files
    // of its own, a wait or a seam, so that the journal has them first.
    void despejeJornal() const { diario_.despeje(nomeJornal_); }

    const ConfiguracaoFalhasECF& falhas() const { return falhas_.atuais(); }
    // How long the answer to the command just received waits.
    int atrasoResposta() const { return falhas_.atrasoDaResposta(); }
    // The switches read again for a step of the library that sends no command.
    const ConfiguracaoFalhasECF& falhasAgora() { return falhas_.releia(pasta_); }
    // Writes a reading's lines to the file a library leaves them in, as the file switch has it.
    bool graveArquivoLeitura(const QString& arquivo, const QStringList& linhas);
    // The same switch over a reading file the library has written otherwise.
    bool deixeArquivoLeitura(const QString& arquivo);
    // One NAK answered; false when none was pending.
    bool consumaNAK() { return falhas_.consumaNAK(); }

    // The state as the status query reports it: paper, an open document (ST1 2) and, for an
    // open document that is no fiscal coupon, "cancellation not allowed" (ST2 4).
    StatusECF estadoAtual() const;
    // The status of a command that went through (paper near its end is reported).
    StatusECF sucesso() const;
    // The status bits of a refusal.
    StatusECF recuse(RecusaECF recusa) const;

    // Coupon.
    StatusECF abreCupom(const QString& documento, const QString& nome, const QString& endereco);
    StatusECF vendaItem(ItemECFSimulado item, bool descontoPercentual);
    StatusECF cancelaItemAnterior();
    StatusECF cancelaItem(int numero);
    StatusECF descontoItem(int numero, Valor desconto);
    StatusECF acrescimoItem(int numero, Valor acrescimo);
    StatusECF cancelaCupom();
    Valor subtotal() const;
    StatusECF iniciaFechamento(Valor ajuste);
    StatusECF efetuaPagamento(const QString& forma, Valor valor);
    StatusECF terminaFechamento(const QString& mensagem);
    StatusECF fechaCupom(const QString& forma, Valor ajuste, Valor pago, const QString& mensagem);

    // Day.
    StatusECF leituraX(QStringList* linhas = nullptr);
    StatusECF reducaoZ();
    StatusECF aberturaDoDia(Valor valor, const QString& forma);

    // Programming.
    StatusECF programaAliquota(Valor taxa, bool iss);
    StatusECF programaFormaPagamento(const QString& nome);
    StatusECF programaDepartamento(int numero, const QString& nome);
    StatusECF programaUnidade(const QString& unidade);
    StatusECF programaMoeda(const QString& moeda);
    StatusECF programaLinhasEntreCupons(int linhas);
    StatusECF programaHorarioVerao();
    StatusECF programaTruncamento(bool truncar);
    StatusECF programaIdAplicativo(const QString& texto);
    StatusECF nomeiaRelatorio(int indice, const QString& nome);
    StatusECF nomeiaTotalizadorNaoFiscal(int indice, const QString& nome);
    StatusECF reseta();

    // Non-fiscal documents and the drawer.
    StatusECF sangria(Valor valor);
    StatusECF suprimento(Valor valor, const QString& forma);
    StatusECF recebimentoNaoFiscal(int indice, Valor valor, const QString& forma);
    StatusECF abreRelatorio(int indice);
    StatusECF imprimaRelatorio(const QString& texto);   // opens the general report when none is
    StatusECF fechaRelatorio();
    StatusECF abreVinculado(const QString& forma, int coo);
    StatusECF imprimaVinculado(const QString& texto);
    StatusECF fechaVinculado();
    StatusECF corte();
    StatusECF codigoBarras(const QString& codigo);
    StatusECF acionaGaveta();

    // The fiscal memory (MF) and the detail memory (MFD, the printed lines of the journal).
    // Without lines the reading is printed as a document of its own; with them it goes to the
    // line instead. A range that ends before it starts, or holds no valid date, is refused.
    StatusECF leituraMemoriaFiscal(const FaixaMemoriaFiscal& faixa, bool completa, QStringList* linhas = nullptr);
    // The documents of the detail memory by movement dates or by COO (porCOO), as printed.
    StatusECF leiaMFD(bool porCOO, const QString& inicial, const QString& final_, QStringList& linhas) const;
    // The reductions of the fiscal memory of a date range, one line each.
    StatusECF leiaMF(const QDate& inicial, const QDate& final_, QStringList& linhas) const;

    // Readings that need the clock or the day.
    QDateTime agora() const;
    bool reducaoZPendente() const;
    bool reducaoZFeitaHoje() const;
    bool memoriaFiscalLotada() const;

    // Writes a line to the journal: commands as "CMD ...", printed paper as "IMP ...".
    void jornal(const QString& tipo, const QString& texto) const;

private:
    void carregue();
    void salve();
    // The state's lines as salve writes them, into w.
    template <typename Escrita>
    void monteEstado(Escrita& w);
    // An item sold: its sums, as the sale and the load of its record both make them.
    void registreVenda(const ItemECFSimulado& item);
    // The day's totalizer of a tax code ("01".."16", "FF", "II", "NN").
    Valor& totalizador(const QString& aliquota);
    // Takes an item off the day as cancelled: its totalizer loses what it held of it, CANC takes
    // its gross total and its discounts and surcharges leave DESC and ACR.
    void estorneItem(ItemECFSimulado& item);
    // The coupon's adjustment spread over its items in whole cents, by their net totals; the
    // cents left over go one each to the largest remainders, then the larger items, then the first.
    void ratee(Valor ajuste);
    // The item's record appended after the newest whole write; false when it must be a whole
    // write (no whole write this printer made or loaded, or the record did not all go).
    bool anoteVenda(const ItemECFSimulado& item);
    // The records of the newest whole write, applied in their order up to the first that fails.
    void refacaVendas();
    void imprima(const QString& linha);
    void imprima(const QStringList& linhas);
    void cabecalho(const QString& titulo);
    // Checks that a new document may start (none open, paper, the day); on success the COO
    // moves on and the day is opened.
    bool comeceDocumento(bool fiscal, StatusECF& status);
    bool semPapel(StatusECF& status) const;
    StatusECF ok();   // saves the state and answers success
    Valor totalItem(Valor quantidade, Valor preco) const;
    int formaPagamento(const QString& nome) const;
    QStringList linhasLeituraX() const;
    void zereDia();

    // The journal stays open while its name holds the same file; a copy opens its own.
    class DiarioAberto {
    public:
        DiarioAberto() = default;
        DiarioAberto(const DiarioAberto&) {}
        DiarioAberto& operator=(const DiarioAberto&) { return *this; }
        ~DiarioAberto();
        // Lines of a command are gathered; outside one they go straight away.
        void acrescente(const QByteArray& nome, const QByteArray& linhas);
        void despeje(const QByteArray& nome);
        void comeceComando() { emComando_ = true; conferido_ = false; }
        // The folder says the name still holds the open file: no look at it in this command.
        void confirme() { conferido_ = emComando_ && fd_ >= 0; }
        void termineComando(const QByteArray& nome) {
            despeje(nome);
            emComando_ = conferido_ = false;
        }

    private:
        void escreva(const QByteArray& nome, const QByteArray& linhas);
        QByteArray pendentes_;   // the command's lines not written yet
        int fd_ = -1;
        uint64_t dispositivo_ = 0, inode_ = 0;
        bool emComando_ = false;
        bool conferido_ = false;  // the name was seen to hold the open file in this command
    };
    // A list's lines in the state file as last written, each rebuilt only for an entry that
    // changed, and all of them in one block: an open coupon's items and the fiscal memory make
    // most of the file.
    template <typename T>
    struct LinhasGravadas {
        struct Linha {
            T entrada;
            QByteArray bytes;
        };
        template <typename Igual, typename Formate>
        const QByteArray& atualize(const QList<T>& lista, Igual igual, Formate formate);
        // The CRC-32 of the block as it stands.
        uint32_t crc() const { return crcs.isEmpty() ? 0 : crcs.last(); }
        QList<Linha> linhas;
        QList<qsizetype> fins;   // the end of each line in bloco, for those in place
        QList<uint32_t> crcs;    // the CRC-32 of bloco up to each of those ends
        QByteArray bloco;
    };
    // The two state files, opened at their first write and kept; a copy opens its own.
    class VagasAbertas {
    public:
        VagasAbertas() = default;
        VagasAbertas(const VagasAbertas&) {}
        VagasAbertas& operator=(const VagasAbertas&);
        ~VagasAbertas();
        int descritor(int vaga, const QString& pasta, const char* nome);
        void feche(int vaga);

    private:
        int fds_[3] = {-1, -1, -1};   // the two state files and the items' records
    };

    QString pasta_;
    QByteArray nomeJornal_, nomePasta_;   // as the system takes them
    // The folder at the last look that found the journal in its place and no FALHAS.INI, when it
    // had not changed for a while: a change since then shows in its time.
    EstadoPasta pastaAssentada_;
    EstadoECFSimulado e_;
    FalhasECF falhas_;
    mutable DiarioAberto diario_;
    LinhasGravadas<ItemECFSimulado> linhasItens_;
    LinhasGravadas<ReducaoMFSimulada> linhasMF_;
    // The state file holding the newest whole write (-1: none yet) and its sequence; the next
    // write goes to the other one. legado_: the single file of earlier versions is still there.
    VagasAbertas vagas_;
    int vagaAtual_ = -1;
    uint64_t sequencia_ = 0;
    qsizetype tamanhoEstado_ = 0;
    bool legado_ = false;
    // The items' records after the whole write of sequencia_: how many, where the next goes, and
    // whether that write is the state in memory (a failed whole write leaves it behind).
    int vendasAnotadas_ = 0;
    int64_t fimVendas_ = 0;
    bool gravado_ = false;
};
