#pragma once
// Dotz points: at the end of a sale the till counts the dotz the sale earns (by fuel rules and a
// default amount per dotz), the operator types the participant and the seller, and the
// registered transaction is stored with its groups in the server database (ZTODINT_MAIN,
// ZTODINT_ITENS). The till never talks to Dotz: the shift export takes the rows to the back
// office. The dialog's rules are TelaDotz; TfrmDotz_Main shows them.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "data/records/layouts_cupom.h"
#include "partners/pontos/identificacao_pontos.h"

// The Dotz options of WC6169077.PEMU (data folder, check-lined as the back office's option files).
struct OpcoesDotz {
    bool DotzAtivo = false;
    Valor DotzReaisPorPonto = Valor::deBruto(5000);  // 0,50
    QString DotzCodigoPromocao;
    bool DotzNaoPontuarCorrentistas = true;
    int32_t DotzPontuacaoMaxima = 500;  // 0 or less: no limit
    struct Regra {
        QString sigla;
        Valor reaisPorPonto;
        QString codigoPromocao;
    };
    QList<Regra> regras;  // "REGRA_COMBUSTIVEL=" lines
};
OpcoesDotz& opcoesDotz();
inline constexpr const char* ArquivoOpcoesDotz = "WC6169077.PEMU";
// Loads the options (defaults when the file is missing or fails its check); true when Dotz is on.
bool CarregueOpcoesDotz();
// The options from the file's data lines.
OpcoesDotz LeiaOpcoesDotz(const QStringList& linhas);

// An item of the coupon as the count reads it, and a group of the sale.
struct ItemDotz {
    int tipoItem = 0;
    QString grupo;  // the fuel abbreviation, else "PADRÃO"
    Valor quantidade, total;
};
struct GrupoDotz {
    int tipoItem = 0;
    QString nome, codigoPromocao;
    Valor quantidade, total, reaisPorPonto;
    int64_t dotz = 0;
};
// Groups the items by type and name in order of first appearance, each item earning the whole
// dotz of its total (cut, never rounded); the sale's dotz.
int64_t ApureDotzItens(const QList<ItemDotz>& itens, const OpcoesDotz& opcoes, QList<GrupoDotz>& grupos);
// The same over the stored coupon's items (server database); 0 when nothing earns dotz.
int64_t ApureDotz(int32_t chaveCupom, QList<GrupoDotz>& grupos);
// The group line the dialog holds: seven þ-wrapped fields.
QString LinhaGrupoDotz(const GrupoDotz& g);
// The hint of the dotz count.
QString DicaDotz(const QList<GrupoDotz>& grupos);

// What one registration stores.
struct TransacaoDotz {
    int32_t chaveCupom = 0;
    Valor valor;
    int64_t dotz = 0;          // after the limit
    QString identificacao;     // digits of the CPF/CNPJ or card
    int32_t vendedorCodigo = 0, vendedorPemu = 0;
    int32_t caixa = 0;
    QList<GrupoDotz> grupos;
};
// The NSU and the check code of a transaction.
QString NSUDotz(int32_t vendedorCodigo, int32_t indice, Valor segundos);
QString ChecksumDotz(int32_t indice, Valor segundos, const QString& identificacao, int64_t dotz, const QString& nsu);
// Stores the transaction and its groups in one transaction of the server database; the new
// INDEXFIELD (0 on any failure, nothing stored) and the receipt lines of that width.
int32_t GraveTransacaoDotz(const TransacaoDotz& t, int largura, QStringList& comprovante);

// The dialog's rules.
class TelaDotz final : public IdentificacaoPontos {
public:
    // Counts the sale's dotz and preselects the seller (its screen code, 0 for none).
    void inicie(const RegCupom& cupom, int32_t vendedorTela, int32_t vendedorDocumento);

    QString dica;
    int64_t dotzApurados = 0, dotzMostrados = 0;

    bool ValideDadosDotz() { return ValideDados(); }
    void registre() override;

    const QList<GrupoDotz>& grupos() const { return grupos_; }

protected:
    // Sixteen digits, typed as such.
    bool cartaoValido(const QString& digitos) const override;

private:
    int32_t chaveCupom_ = 0, caixa_ = 0;
    Valor total_;
    QList<GrupoDotz> grupos_;
};

// Whether the coupon's transaction is already stored (a closing stopped after storing it).
bool TransacaoDotzRegistrada(int32_t chaveCupom);

// The closing's step: with Dotz on and a coupon numbered above 0, the dialog over the counted
// dotz; true when a transaction was registered.
bool RegistrePontosDotz(const RegCupom& cupom, int32_t vendedorTela);
